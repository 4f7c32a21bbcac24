#pragma once
// Makes an object template of a model, so that a model is instantiated like any other object
// tree: the root (named as asked) carries the Model and the Animation player; below it one
// object per node with the node's name and rest pose; a node with a mesh carries a mesh
// renderer (a skinned one when the node has a skin) drawn with this instance's own lit
// materials. The resource loader makes one for every .glb it finds by path.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/model/ModelData.h"

namespace platform {

class ObjectTemplate;

class ModelTemplate {
public:
    static std::shared_ptr<const ObjectTemplate> Make(std::shared_ptr<const ModelData> data,
                                                      std::string source, std::string rootName);
    // Reads the file now (throwing as GltfReader does); the root is named `rootName`.
    static std::shared_ptr<const ObjectTemplate> Load(const std::filesystem::path& file, std::string source,
                                                      std::string rootName);
};

}  // namespace platform
