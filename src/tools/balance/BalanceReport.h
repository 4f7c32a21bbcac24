#pragma once
// What `gametool balance` shows a designer: the win matrix as a table, the promises thinnest
// first, the undesigned pairs furthest from even first, the kinds' counts and the summary line;
// and the same as JSON for scripts. Reads a verdict and its matrix, changes nothing.
#include <cstdio>

#include <nlohmann/json_fwd.hpp>

#include "tools/balance/BalanceVerdict.h"

namespace tools {

void PrintBalance(std::FILE* out, const WinMatrix& matrix, const BalanceVerdict& verdict);
nlohmann::json BalanceJson(const WinMatrix& matrix, const BalanceVerdict& verdict);

}  // namespace tools
