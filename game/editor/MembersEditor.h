// The member editor page: for every registered ScriptAccess, a foldable header with the
// component's object and type, and one row per exposed field of a type the editor can edit.
// The list is rebuilt at every opening, so original values are those of that moment. The
// marker (`notification`) shows while any row differs from its original value; the modified
// rows are what the chat report lists.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/editor/ColorPicker.h"
#include "game/editor/ElementMember.h"
#include "game/editor/Menu.h"
#include "game/editor/ScriptAccess.h"

namespace Tarvex::Analysis {

class MembersEditor : public Menu {
    ENG_COMPONENT(MembersEditor, Menu)
public:
    eng::Handle<eng::GameObject> content;
    std::string elementVariable, title, subtitle, space, miniSpace;  // row templates (prefabs)
    eng::Handle<Visual::UI::ColorPicker> colorPicker;
    eng::Handle<eng::GameObject> notification;
    std::vector<eng::Handle<ScriptAccess>> scripts;
    std::vector<eng::Handle<ElementMember>> elementMembers;

    // The member editor of the running editor, or nullptr.
    static MembersEditor* Live();
    // What a script's type is shown as under its header.
    static constexpr const char* kScriptExtension = ".cpp";

    void Awake() override;
    void OnDestroy() override;
    void Open() override;

    void AddNewScript(ScriptAccess* access);
    void RemoveScript(ScriptAccess* access);
    void PrepareList();
    void ClearAll();
    void ResetAll();
    bool AreModifications() const;
    std::vector<ElementMember*> GetModifiedMembers() const;
    void VerifyNotification();
    // Traces a field written from its row (`field_changed`).
    void TraceChange(const ElementMember& row);

    static void Reflect(eng::TypeBuilder<MembersEditor>& t) {
        t.Field("content", &MembersEditor::content)
            .Field("elementVariable", &MembersEditor::elementVariable)
            .Field("title", &MembersEditor::title)
            .Field("subtitle", &MembersEditor::subtitle)
            .Field("space", &MembersEditor::space)
            .Field("miniSpace", &MembersEditor::miniSpace)
            .Field("colorPicker", &MembersEditor::colorPicker)
            .Field("notification", &MembersEditor::notification)
            .Method("ResetAll", &MembersEditor::ResetAll);
    }

private:
    eng::GameObject* Row(const std::string& prefab);
    void Fill(ElementMember& row, ScriptAccess& access, const eng::FieldInfo& field);
};

}  // namespace Tarvex::Analysis
