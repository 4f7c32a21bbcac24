#pragma once
// Something a routine yields to wait on: Update is asked once per manager update, with the
// frame's duration, until it reports that the wait is over. Engine handles that finish on their
// own (downloads and the like) are wrapped in one of these.
namespace core {

class IYieldInstruction {
public:
    virtual ~IYieldInstruction() = default;
    // True when the wait is over; the routine then continues in the same update.
    virtual bool Update(float delta_time) = 0;
};

}  // namespace core
