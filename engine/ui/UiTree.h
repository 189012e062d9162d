// One frame's flattened UI: every active object of every active root canvas, laid out, in draw
// order (canvases by sortingOrder, then depth first with children after their parent and
// siblings in order), with the canvas-group state and clipping it inherits. The event system
// hit-tests it back to front; the draw list walks it front to back. Nodes hold raw pointers and
// are valid only until the objects change, so the tree is rebuilt before each use.
#pragma once
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiGeometry.h"

namespace eng {

class Canvas;
class Graphic;

struct UiNode {
    GameObject* object = nullptr;
    UiFrame frame;
    UiGroupState groups;
    Graphic* graphic = nullptr;  // the first enabled Image or Text, if any
    bool clipped = false;        // a RectMask2D above limits it to clip
    UiRect clip;                 // screen pixels
};

class UiTree {
public:
    // canvases: root canvases to lay out, already in sorting order.
    void Build(const std::vector<Canvas*>& canvases, int screenW, int screenH);
    const std::vector<UiNode>& Nodes() const { return nodes; }
    // The topmost node at the screen point that takes touches, or -1.
    int Hit(Vec2 screen) const;
    static bool TakesTouches(const UiNode& n, Vec2 screen);

private:
    void Add(GameObject* go, const UiFrame& frame, const UiNode* parent);
    std::vector<UiNode> nodes;
};

}  // namespace eng
