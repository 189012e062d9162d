// Marks a live component as editable in the developer editor: placed beside the component
// (`script`), it lists one VariableFields entry per field of the component's type, in the
// type's field order, saying which fields are exposed, which show as sliders and which of the
// component's operations to call when a field changes (uEvent). It registers with the member
// editor before its first frame and leaves it when destroyed.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace Tarvex::Analysis {

struct VariableFields {
    ENG_RECORD(VariableFields)
    std::string type;
    std::string nameVariable;
    bool exposed = false;
    bool slider = false;
    float sliderMin = 0;
    float sliderMax = 1;
    std::vector<std::string> uEvent;  // operations of the target called, in order, on a change
    bool isCompatible = true;

    static void Reflect(eng::TypeBuilder<VariableFields>& t) {
        t.Field("type", &VariableFields::type)
            .Field("nameVariable", &VariableFields::nameVariable)
            .Field("exposed", &VariableFields::exposed)
            .Field("slider", &VariableFields::slider)
            .Field("sliderMin", &VariableFields::sliderMin)
            .Field("sliderMax", &VariableFields::sliderMax)
            .Field("uEvent", &VariableFields::uEvent)
            .Field("isCompatible", &VariableFields::isCompatible);
    }
};

class ScriptAccess : public eng::Component {
    ENG_COMPONENT(ScriptAccess, eng::Component)
public:
    eng::Handle<eng::Component> script;
    // Instead of `script`: the component of this type on the same object, when there is one
    // (a prefab shared by bodies whose helpers differ).
    std::string scriptType;
    std::vector<VariableFields> variableFields;
    std::vector<const eng::FieldInfo*> fieldsInfos;  // the exposed fields, rebuilt by GetInfos

    // The nine field types the editor has widgets for (enumerations pass too).
    static const std::vector<std::string>& compatibleTypes();
    static bool IsCompatible(const eng::FieldInfo& field);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void GetInfos();
    // The field of that name in the target's type, or nullptr.
    const eng::FieldInfo* GetField(std::string_view name) const;
    // The entry that describes a field (its position in the type's list), or nullptr.
    const VariableFields* EntryFor(std::string_view fieldName) const;
    void InvokeCallbacks(std::string_view variableFieldName);

    static void Reflect(eng::TypeBuilder<ScriptAccess>& t) {
        t.Field("script", &ScriptAccess::script)
            .Field("scriptType", &ScriptAccess::scriptType)
            .Field("variableFields", &ScriptAccess::variableFields);
    }
};

}  // namespace Tarvex::Analysis
