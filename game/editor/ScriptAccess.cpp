/*
 * Gives the member editor its way to a live component's fields and operations. Awake settles which
 * component is the target, Start registers this object with the live MembersEditor and OnDestroy
 * takes it out again. GetInfos pairs the designer's entries with the type's fields by position and
 * keeps the exposed ones; EntryFor uses the same pairing, and InvokeCallbacks builds on it to run
 * a field's operations. With no target, these give an empty list, a null result or no call.
 */
#include "game/editor/ScriptAccess.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/editor/MembersEditor.h"

namespace Tarvex::Analysis {

const std::vector<std::string>& ScriptAccess::compatibleTypes() {
    static const std::vector<std::string> types = {"string", "float", "bool", "int", "Color", "Vec2", "Vec3", "Vec4", "byte"};
    return types;
}

// An enumeration passes whatever its type name; other fields must match a listed name exactly, so
// "int" passes and "double" does not.
bool ScriptAccess::IsCompatible(const eng::FieldInfo& field) {
    if (field.kind == eng::FieldKind::Enum) return true;
    const auto& t = compatibleTypes();
    return std::find(t.begin(), t.end(), field.typeName) != t.end();
}

// A script that is already set wins over scriptType. Otherwise the first component whose type name
// is exactly scriptType becomes the target.
void ScriptAccess::Awake() {
    if (script || scriptType.empty()) return;
    for (auto& c : gameObject->Components())
        if (c && c->GetTypeInfo().name == scriptType) {
            script = eng::Handle<eng::Component>(c.get());
            return;
        }
}

void ScriptAccess::Start() {
    if (!script) return;  // nothing to edit here
    if (MembersEditor* editor = MembersEditor::Live()) editor->AddNewScript(this);
}

void ScriptAccess::OnDestroy() {
    if (MembersEditor* editor = MembersEditor::Live()) editor->RemoveScript(this);
}

void ScriptAccess::GetInfos() {
    // Cleared before the target is looked up, so a lost target leaves an empty list and not an
    // earlier listing.
    fieldsInfos.clear();
    eng::Component* target = script.Get();
    if (!target) return;
    const eng::TypeInfo& type = target->GetTypeInfo();
    // The list is the designer's, one entry per field by position; an entry that names another
    // field is a set-up mistake, reported at each listing, and exposes nothing.
    for (size_t i = 0; i < type.fields.size(); ++i) {
        // Fields past the last entry stay unexposed: with 2 entries for 3 fields, field 2 is not
        // listed and the warning below reports the shortfall.
        if (i >= variableFields.size()) break;
        const VariableFields& e = variableFields[i];
        // An entry with an empty nameVariable is matched by position alone.
        if (!e.nameVariable.empty() && e.nameVariable != type.fields[i].name) {
            eng::Log::Error("ScriptAccess on " + gameObject->name + ": variableFields[" + std::to_string(i) + "] names '" +
                                e.nameVariable + "' but field " + std::to_string(i) + " of " + type.name + " is '" +
                                type.fields[i].name + "'");
            continue;
        }
        if (e.exposed) fieldsInfos.push_back(&type.fields[i]);
    }
    if (variableFields.size() < type.fields.size())
        eng::Log::Warning("ScriptAccess on " + gameObject->name + ": variableFields has " + std::to_string(variableFields.size()) +
                          " entries for the " + std::to_string(type.fields.size()) + " fields of " + type.name);
}

const eng::FieldInfo* ScriptAccess::GetField(std::string_view name) const {
    eng::Component* target = script.Get();
    return target ? target->GetTypeInfo().FindField(name) : nullptr;
}

const VariableFields* ScriptAccess::EntryFor(std::string_view fieldName) const {
    eng::Component* target = script.Get();
    if (!target) return nullptr;
    const auto& fields = target->GetTypeInfo().fields;
    for (size_t i = 0; i < fields.size() && i < variableFields.size(); ++i)
        if (fields[i].name == fieldName) return &variableFields[i];
    return nullptr;
}

void ScriptAccess::InvokeCallbacks(std::string_view variableFieldName) {
    const VariableFields* entry = EntryFor(variableFieldName);
    eng::Component* target = script.Get();
    if (!entry || !target) return;
    for (const std::string& op : entry->uEvent) {
        // An unknown operation is logged and skipped; the ones after it still run.
        if (const eng::MethodInfo* m = target->GetTypeInfo().FindMethod(op)) m->call(static_cast<void*>(target));
        else eng::Log::Warning("ScriptAccess on " + gameObject->name + ": " + target->GetTypeInfo().name + " has no operation " + op);
    }
}

}  // namespace Tarvex::Analysis
