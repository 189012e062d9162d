/*
 * Builds the list of editable rows from the registered scripts and keeps track of which rows were
 * changed. PrepareList drops dead scripts, then creates a header, a subtitle, the field rows and a
 * gap for each script that has fields, and Fill gives each row its control and value. The handles
 * collected in elementMembers are what ResetAll, AreModifications and GetModifiedMembers later
 * walk through. VerifyNotification runs after a rebuild and after a reset, so the marker agrees
 * with the rows.
 */
#include "game/editor/MembersEditor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneIO.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/GameStatics.h"
#include "game/editor/EditorPages.h"
#include "game/editor/InGameEditor.h"
#include "game/editor/MemberText.h"

namespace Tarvex::Analysis {

namespace {
// Holds the one page that Live returns, shared through GameStatics. It is set in Awake and emptied
// in OnDestroy.
struct LiveMembersEditor {
    eng::Handle<MembersEditor> editor;
};
}  // namespace

// The page sits inside the editor's menu, which stays switched off until the editor opens: it is
// found through the editor until its own first activation.
MembersEditor* MembersEditor::Live() {
    if (MembersEditor* m = GameStatics::Get<LiveMembersEditor>().editor.Get()) return m;
    InGameEditor* editor = InGameEditor::instance();
    MainMenu* menu = editor ? editor->mainMenu.Get() : nullptr;
    return menu ? menu->membersEditor.Get() : nullptr;
}

void MembersEditor::Awake() {
    auto& live = GameStatics::Get<LiveMembersEditor>();
    // The first living page keeps the slot; a second one awakening does not replace it.
    if (!live.editor) live.editor = eng::Handle<MembersEditor>(this);
}

void MembersEditor::OnDestroy() {
    auto& live = GameStatics::Get<LiveMembersEditor>();
    // Only the page that holds the slot may empty it, so destroying another page leaves Live
    // working.
    if (live.editor.Get() == this) live.editor = {};
}

void MembersEditor::Open() {
    Menu::Open();
    PrepareList();
}

// Ignores null and a script that is already listed, so registering twice does not produce two
// blocks of rows. The new entry shows up at the next PrepareList.
void MembersEditor::AddNewScript(ScriptAccess* access) {
    if (!access) return;
    for (auto& h : scripts)
        if (h.Get() == access) return;
    scripts.emplace_back(access);
}

void MembersEditor::RemoveScript(ScriptAccess* access) {
    // Also sweeps out entries whose ScriptAccess has died, not just the one asked for.
    std::erase_if(scripts, [access](const eng::Handle<ScriptAccess>& h) { return !h.Get() || h.Get() == access; });
}

void MembersEditor::ClearAll() {
    if (eng::GameObject* c = content.Get())
        for (eng::GameObject* child : c->transform.Children()) gameObject->GetWorld().Destroy(child);
    // The handles must go together with the row objects, or the old rows would be counted beside
    // the new ones after a rebuild.
    elementMembers.clear();
}

// Returns nullptr when there is no content object or the template name is empty, so each caller
// checks the result before using the row.
eng::GameObject* MembersEditor::Row(const std::string& prefab) {
    eng::GameObject* parent = content.Get();
    if (!parent || prefab.empty()) return nullptr;
    return eng::InstantiatePrefab(gameObject->GetWorld().GetEngine(), prefab, parent);
}

void MembersEditor::PrepareList() {
    ClearAll();
    // Removes entries whose access or target component is gone. The loop below relies on this: it
    // uses both pointers without testing them again.
    std::erase_if(scripts, [](const eng::Handle<ScriptAccess>& h) { return !h.Get() || !h->script.Get(); });
    for (auto& h : scripts) {
        ScriptAccess* access = h.Get();
        // Refreshes the field list first, because the emptiness test and the row loop below both
        // read fieldsInfos.
        access->GetInfos();
        if (access->fieldsInfos.empty()) continue;
        eng::Component* target = access->script.Get();
        eng::GameObject* header = Row(title);
        ElementTitle* head = header ? header->GetComponent<ElementTitle>() : nullptr;
        if (!head) {
            eng::Log::Error("MembersEditor: title template " + title + " holds no ElementTitle");
            return;
        }
        head->SetText(target->gameObject->name);
        header->name = target->gameObject->name + "." + target->GetTypeInfo().name;  // "…/Content/Pelvis.RZ_Helper"
        if (eng::GameObject* sub = Row(subtitle)) {
            if (auto* t = sub->GetComponent<ElementText>()) t->SetText(target->GetTypeInfo().name + kScriptExtension);
            // Each row made for this script is also handed to the header, which is how the header
            // knows the rows that belong to it.
            head->PopulateChildElement(sub);
        }
        int i = 0;
        for (const eng::FieldInfo* field : access->fieldsInfos) {
            if (!ScriptAccess::IsCompatible(*field)) continue;
            eng::GameObject* go = Row(elementVariable);
            ElementMember* row = go ? go->GetComponent<ElementMember>() : nullptr;
            if (!row) continue;
            go->name = field->name;  // a row is found by its field (scripts click "…/Content/force/Input")
            // The index i advances only when a row was really made, so the shading alternates
            // without gaps: rows 0, 1, 2 get false, true, false even if an incompatible field lies
            // between them.
            if (auto* bg = go->GetComponent<Background>()) bg->Paint(i % 2 == 1);
            head->PopulateChildElement(go);
            row->SetLabel(field->name);
            Fill(*row, *access, *field);
            elementMembers.emplace_back(row);
            ++i;
        }
        if (eng::GameObject* gap = Row(space)) head->PopulateChildElement(gap);
    }
    if (eng::GameObject* c = content.Get())
        if (auto* layout = c->GetComponent<eng::VerticalLayoutGroup>()) layout->Arrange();
    VerifyNotification();
}

// Chooses the row's control from the field's kind, then loads the current value. In each case
// SetType comes before the value setter.
void MembersEditor::Fill(ElementMember& row, ScriptAccess& access, const eng::FieldInfo& field) {
    eng::Component& target = *access.script.Get();
    const std::string text = FieldText(field, target);
    const VariableFields* entry = access.EntryFor(field.name);
    // The slider is opt-in per field, through the script's entry for that name. It is looked at
    // only for Int and Float kinds, and a field with no entry gets a plain input box.
    const bool asSlider = entry && entry->slider;
    switch (field.kind) {
        case eng::FieldKind::Bool:
            row.SetType(ElementVariableType::toggle, &access, field.typeName);
            row.SetToggle(text == "True");
            break;
        case eng::FieldKind::String:
            row.SetType(ElementVariableType::text, &access, field.typeName);
            row.SetInputField(text);
            break;
        case eng::FieldKind::Int:
        case eng::FieldKind::Float:
            // Tested before the slider, so a byte field gets the byte input even if its entry asks
            // for a slider.
            if (field.typeName == "byte") {
                row.SetType(ElementVariableType::byteFormat, &access, field.typeName);
                row.SetInputField(text);
            } else if (asSlider) {
                row.SetType(ElementVariableType::slider, &access, field.typeName);
                row.SetSlider(entry->sliderMin, entry->sliderMax, text);
            } else {
                row.SetType(field.kind == eng::FieldKind::Int ? ElementVariableType::integer : ElementVariableType::floatValue, &access,
                            field.typeName);
                row.SetInputField(text);
            }
            break;
        case eng::FieldKind::Color: {
            row.SetType(ElementVariableType::colorField, &access, field.typeName);
            // Takes the colour's numbers straight from the field instead of parsing the hex text
            // back.
            const eng::Vec4 c = ToVec4(ReadField(field, target));
            row.SetColor({c[0], c[1], c[2], c[3]});
            break;
        }
        case eng::FieldKind::Vec2:
        case eng::FieldKind::Vec3:
        case eng::FieldKind::Vec4: {
            const int n = VectorDimension(field.kind);
            row.SetType(n == 2 ? ElementVariableType::vector2 : n == 3 ? ElementVariableType::vector3 : ElementVariableType::vector4,
                        &access, field.typeName);
            // Uses the field's raw numbers, since the text form has only two decimals: 1.234 would
            // come back as 1.23.
            row.SetVector(ToVec4(ReadField(field, target)));
            break;
        }
        case eng::FieldKind::Enum:
            row.SetType(ElementVariableType::dropdown, &access, field.typeName);
            row.SetEnum(text);
            break;
        default: break;
    }
}

void MembersEditor::ResetAll() {
    for (auto& h : elementMembers)
        if (ElementMember* m = h.Get()) m->Reset();
    // Checked once after the loop, when each row has been reset, so the marker reflects the final
    // state.
    VerifyNotification();
}

bool MembersEditor::AreModifications() const {
    // A row whose object is gone counts as unmodified. GetModifiedMembers applies the same test,
    // so both agree on what has changed.
    return std::any_of(elementMembers.begin(), elementMembers.end(),
                       [](const eng::Handle<ElementMember>& h) { return h.Get() && h->isModified(); });
}

std::vector<ElementMember*> MembersEditor::GetModifiedMembers() const {
    std::vector<ElementMember*> out;
    for (auto& h : elementMembers)
        if (ElementMember* m = h.Get(); m && m->isModified()) out.push_back(m);
    return out;
}

void MembersEditor::VerifyNotification() {
    if (eng::GameObject* n = notification.Get()) n->SetActive(AreModifications());
}

// Emits nothing when the row's script or its target component is gone, or when tracing is off. The
// value is the row's own current value, not a fresh read of the field.
void MembersEditor::TraceChange(const ElementMember& row) {
    ScriptAccess* access = row.scriptAccess.Get();
    eng::Component* target = access ? access->script.Get() : nullptr;
    if (!target) return;
    eng::Trace& trace = gameObject->GetWorld().GetEngine().trace;
    if (!trace.Active()) return;
    trace.Emit("field_changed", {{"object", target->gameObject->name},
                                 {"component", target->GetTypeInfo().name},
                                 {"field", row.Label()},
                                 {"value", row.GetActualValue()}});
}

}  // namespace Tarvex::Analysis
