// Component lookups read what a component is off the chain of type descriptions instead of
// dynamic_cast. That holds only while every description names its class's real base: one that
// skipped a class would leave its components unfound by that class. Every shipped component type
// is made and held against every other, by the descriptions and by dynamic_cast.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/somersault/Modules.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

TEST(TypeDescriptions, EveryShippedComponentIsWhatItsDescriptionsSay) {
    eng::Log::SetQuiet(true);
    somersault::RegisterAllTypes();
    eng::Engine engine;  // some components read the engine when made
    std::vector<const eng::TypeInfo*> types;
    eng::TypeRegistry::Get().All(types);
    ASSERT_NE(eng::TypeRegistry::Get().Find("QX_Controller"), nullptr) << "the game's types were not registered";
    for (const eng::TypeInfo* made_as : types) {
        if (!made_as->isComponent || !made_as->createComponent) continue;
        std::unique_ptr<eng::Component> c(made_as->createComponent());
        ASSERT_TRUE(c) << made_as->name;
        EXPECT_EQ(&c->GetTypeInfo(), made_as) << made_as->name << " is registered under another class's description";
        for (const eng::TypeInfo* asked : types) {
            if (!asked->isComponent) continue;
            ASSERT_TRUE(asked->holds) << asked->name;
            EXPECT_EQ(c->GetTypeInfo().Derives(*asked), asked->holds(c.get()))
                << made_as->name << " as " << asked->name << ": the descriptions and the class disagree";
        }
    }
}

// The cast itself, for a described class, a class left undescribed (it falls back) and the base.
class Described : public eng::Component {
    ENG_COMPONENT(Described, eng::Component)
};
class DescribedChild : public Described {
    ENG_COMPONENT(DescribedChild, Described)
};
class Undescribed : public DescribedChild {};

TEST(TypeDescriptions, ComponentCastAgreesWithDynamicCast) {
    static_assert(eng::kDescribedComponent<Described> && eng::kDescribedComponent<eng::Component>);
    static_assert(!eng::kDescribedComponent<Undescribed>);
    Described d;
    DescribedChild dc;
    Undescribed u;
    eng::Component* all[] = {&d, &dc, &u};
    for (eng::Component* c : all) {
        EXPECT_EQ(eng::ComponentCast<Described>(c), dynamic_cast<Described*>(c));
        EXPECT_EQ(eng::ComponentCast<DescribedChild>(c), dynamic_cast<DescribedChild*>(c));
        EXPECT_EQ(eng::ComponentCast<Undescribed>(c), dynamic_cast<Undescribed*>(c));
        EXPECT_EQ(eng::ComponentCast<eng::Component>(c), c);
    }
    EXPECT_EQ(eng::ComponentCast<Described>(static_cast<eng::Component*>(nullptr)), nullptr);
}

}  // namespace
