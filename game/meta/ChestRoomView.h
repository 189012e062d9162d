// The inside of the chest room panel: the grid of chests (ChestArea), the row of keys
// (KeyArea, one KeyVisual per key), the best reward's picture (BestRewardArea), and the view
// that ties them to the panel: a tap on a closed chest uses a key and opens it, the opened
// chest takes the next reward of the panel's list, and the last chest closes the room.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

class Chest;
class ChestRoomView;

class KeyVisual : public eng::Component {
    ENG_COMPONENT(KeyVisual, eng::Component)
public:
    eng::Handle<eng::Image> image;
    std::string keyEnable, keyDisable;  // pictures
    eng::Color disableColor{0.35f, 0.35f, 0.4f, 1};
    eng::Handle<eng::Image> fadeLight;
    bool isKeyEnable = false;

    void Enable();
    void Disable();

    static void Reflect(eng::TypeBuilder<KeyVisual>& t) {
        t.Field("image", &KeyVisual::image)
            .Field("keyEnable", &KeyVisual::keyEnable)
            .Field("keyDisable", &KeyVisual::keyDisable)
            .Field("disableColor", &KeyVisual::disableColor)
            .Field("fadeLight", &KeyVisual::fadeLight);
    }
};

class KeyArea : public eng::Component {
    ENG_COMPONENT(KeyArea, eng::Component)
public:
    std::string keyPrefab;  // KeyVisual template
    float keySpacing = 150;  // reference pixels between key centres in the row
    std::vector<eng::Handle<KeyVisual>> keys;

    // Enables n keys, walking the row in order and adding visuals when it runs short.
    void SetKeys(int n);
    bool HasEnabledKey() const;
    // Disables the first enabled key; false when none was.
    bool UseFirstKey();

    static void Reflect(eng::TypeBuilder<KeyArea>& t) {
        t.Field("keyPrefab", &KeyArea::keyPrefab).Field("keySpacing", &KeyArea::keySpacing);
    }
};

class ChestArea : public eng::Component {
    ENG_COMPONENT(ChestArea, eng::Component)
public:
    std::string chest;  // Chest template
    eng::Handle<eng::GameObject> chestGrid;
    int columns = 3;
    eng::Vec2 cellSize{260, 260};
    std::vector<eng::Handle<Chest>> chests;

    void FillGrid(int n, ChestRoomView* view);
    bool HasClosedChest() const;
    void StopAllIdleLoops();

    static void Reflect(eng::TypeBuilder<ChestArea>& t) {
        t.Field("chest", &ChestArea::chest)
            .Field("chestGrid", &ChestArea::chestGrid)
            .Field("columns", &ChestArea::columns)
            .Field("cellSize", &ChestArea::cellSize);
    }
};

class BestRewardArea : public eng::Component {
    ENG_COMPONENT(BestRewardArea, eng::Component)
public:
    eng::Handle<eng::Image> image;
    static void Reflect(eng::TypeBuilder<BestRewardArea>& t) { t.Field("image", &BestRewardArea::image); }
};

class ChestRoomView : public eng::Component {
    ENG_COMPONENT(ChestRoomView, eng::Component)
public:
    eng::Handle<Chest> currentChest;
    eng::Handle<ChestArea> chestArea;
    eng::Handle<KeyArea> keyArea;
    eng::Handle<BestRewardArea> bestRewardArea;
    std::string ChestOpenSound;
    int keysMax = 3;
    int chestsMax = 9;
    bool lastChestHasOpened = false;

    void OnOpen();
    void UseAKey(Chest& chest);
    bool HasEnabledKey() const;
    void OpenChest(Chest& chest);
    void OnChestOpened();

    static void Reflect(eng::TypeBuilder<ChestRoomView>& t) {
        t.Field("chestArea", &ChestRoomView::chestArea)
            .Field("keyArea", &ChestRoomView::keyArea)
            .Field("bestRewardArea", &ChestRoomView::bestRewardArea)
            .Field("ChestOpenSound", &ChestRoomView::ChestOpenSound)
            .Field("keysMax", &ChestRoomView::keysMax)
            .Field("chestsMax", &ChestRoomView::chestsMax);
    }

private:
    void PlayCollect();
};
