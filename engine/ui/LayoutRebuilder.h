#pragma once
// Runs the size fitters and layout groups of a UI tree: fitters and groups from the leaves
// up (so a group sees its children's fitted sizes), then the groups again from the top down
// (so sizes a group hands to its children reach their own groups).
namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine
