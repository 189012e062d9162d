// Puts the worn hat on the character: the selected inventory item's model under the head node
// of the current skin (the last hat group naming the skin, else the default head node), and
// switches the per-hat effects. It places the hat when it becomes active; the skin shop and
// the inventory's selection raise OnSkinChanged, which places it again.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

struct HatEffects {
    ENG_RECORD(HatEffects)
    std::string Name;  // an item ID, or "NoHat"
    std::vector<eng::Handle<eng::GameObject>> Effects;
    static void Reflect(eng::TypeBuilder<HatEffects>& t) { t.Field("Name", &HatEffects::Name).Field("Effects", &HatEffects::Effects); }
};

struct HatGroup {
    ENG_RECORD(HatGroup)
    eng::Handle<eng::GameObject> HatParent;  // a head node of the skins listed
    std::vector<std::string> SkinNames;
    static void Reflect(eng::TypeBuilder<HatGroup>& t) { t.Field("HatParent", &HatGroup::HatParent).Field("SkinNames", &HatGroup::SkinNames); }
};

class HatSkinController : public eng::Component {
    ENG_COMPONENT(HatSkinController, eng::Component)
public:
    std::vector<HatEffects> HatEffectsList;
    std::vector<HatGroup> HatGroups;
    eng::Handle<eng::GameObject> DefaultHatParent;
    eng::Handle<eng::GameObject> CurrentHat;

    void HatChanged();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(eng::TypeBuilder<HatSkinController>& t) {
        t.Field("HatEffects", &HatSkinController::HatEffectsList)
            .Field("HatGroups", &HatSkinController::HatGroups)
            .Field("DefaultHatParent", &HatSkinController::DefaultHatParent)
            .Method("HatChanged", &HatSkinController::HatChanged);
    }

private:
    int subscription = 0;
    void Unsubscribe();
};
