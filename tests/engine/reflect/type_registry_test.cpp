// Type registry: visibility of methods and fields, invoke checks, ancestry, lookups.
#include <cstdint>  // wide fields
#include <string>  // text parameters
#include <vector>  // method lists

#include <gtest/gtest.h>  // tests

#include "engine/core/errors.h"            // failure kinds
#include "engine/reflect/class_builder.h"  // registration

namespace {

// Each tag is held through its own shared pointer, in the order the names are given.
struct Tag : engine::Attribute {
  explicit Tag(std::string n) : name(std::move(n)) {}
  std::string name;
};
engine::AttributeList Tags(std::initializer_list<const char*> names) {
  engine::AttributeList out;
  for (auto* n : names) out.push_back(std::make_shared<Tag>(n));
  return out;
}

// Base::Hit adds 1 and the override in Derived adds 10, so on a fresh object the returned number
// tells which body ran: 1 or 10.
class Base : public engine::Object {
public:
  int hits = 0;
  virtual int Hit() { return ++hits; }
  void Hidden() {}
  static int Twice(int x) { return 2 * x; }
  int secret = 7;
  int shared = 1;
};
class Derived : public Base {
public:
  int Hit() override { return hits += 10; }
  int Add(int a, int b) { return a + b; }
  // Throws a specific type so the invoke test can check that it survives inside the
  // InvocationError.
  void Fail() { throw engine::FormatError("inner"); }
  int own = 3;
};
// Shares only engine::Object with Base, which makes it a wrong target for Derived's methods.
class OtherObject : public engine::Object {};

class TypeRegistryTest : public ::testing::Test {
protected:
  // Base goes first because naming an unregistered base throws. Seal comes last, since registering
  // after it throws too.
  void SetUp() override {
    // Visibility comes from the Access argument, not from C++: every member here is public in the
    // class itself. The third argument becomes the prefix of the full name, "Demo.Base".
    engine::RegisterClass<Base>(reg, "Base", "Demo")
        .Factory()
        .Method("Hit", &Base::Hit, Tags({"b"}))
        .Method("Hidden", &Base::Hidden, Tags({"x"}), engine::Access::Protected)
        .StaticMethod("Twice", &Base::Twice)
        .Field("secret", &Base::secret, {}, engine::Access::Private)
        .Field("shared", &Base::shared, {}, engine::Access::Protected);
    engine::RegisterClass<Derived>(reg, "Derived")
        .Base<Base>()
        .Factory()
        .Method("Add", &Derived::Add, Tags({"a1", "a2"}))
        .Method("Hit", &Derived::Hit)
        .Method("Fail", &Derived::Fail)
        .Field("own", &Derived::own);
    // Registered without a factory, so it can be found and listed but creating it by name gives
    // null.
    engine::RegisterClass<OtherObject>(reg, "Other", "Demo");
    reg.Seal();
  }
  // The owner's short name is put in front, so an inherited entry can be told from one the class
  // registered itself.
  std::vector<std::string> MethodNames(const engine::ClassEntry& e) {
    std::vector<std::string> out;
    for (auto* m : e.methods) out.push_back(m->owner->name + "." + m->name);
    return out;
  }
  // GoogleTest builds a new fixture for every test, so each one starts from an empty, unsealed
  // registry.
  engine::TypeRegistry reg;
};

TEST_F(TypeRegistryTest, VisibleMembersFollowDeclarationThenNearestBase) {
  // Hidden is protected and missing even from Base's own method list, while the field lists below
  // do show protected members.
  const auto& base = *reg.FindByFullName("Demo.Base");
  const auto& derived = *reg.FindByFullName("Derived");
  EXPECT_EQ(MethodNames(base), (std::vector<std::string>{"Base.Hit", "Base.Twice"}));
  // Own methods first, the override listed once, no inherited static or protected method.
  EXPECT_EQ(MethodNames(derived), (std::vector<std::string>{"Derived.Add", "Derived.Hit", "Derived.Fail"}));
  std::vector<std::string> fields;
  for (auto* f : derived.fields) fields.push_back(f->name);
  EXPECT_EQ(fields, (std::vector<std::string>{"own", "shared"}));  // base's private one is hidden
  EXPECT_EQ(base.fields.size(), 2u);                                // but visible on its own class
}

TEST_F(TypeRegistryTest, InvokeChecksCountAndTargetAndWrapsInnerFailures) {
  auto obj = reg.CreateByFullName("Derived");
  ASSERT_TRUE(obj);
  const auto& derived = *reg.ClassOf(*obj);
  EXPECT_EQ(derived.name, "Derived");
  // The entry takes a raw pointer, so obj has to stay alive across the call.
  EXPECT_EQ(derived.FindMethod("Add")->invoke(obj.get(), {2, 3}), engine::Value(5));
  // Calling the base's entry on a derived object runs the override.
  EXPECT_EQ(reg.FindByFullName("Demo.Base")->FindMethod("Hit")->invoke(obj.get(), {}), engine::Value(10));
  // A static method is found only through the class that registered it. It needs no object, so a
  // null target is fine: 2 * 21 = 42.
  EXPECT_EQ(derived.FindMethod("Twice"), nullptr);
  EXPECT_EQ(reg.FindByFullName("Demo.Base")->FindMethod("Twice")->invoke(nullptr, {21}), engine::Value(42));

  OtherObject other;
  // Each of these calls has one thing wrong: first the count with a good target, then a null
  // target, then an object of another class with the right count.
  EXPECT_THROW(derived.FindMethod("Add")->invoke(obj.get(), {1}), engine::ParameterCountError);
  EXPECT_THROW(derived.FindMethod("Add")->invoke(nullptr, {1, 2}), engine::TargetError);
  EXPECT_THROW(derived.FindMethod("Add")->invoke(&other, {1, 2}), engine::TargetError);
  try {
    derived.FindMethod("Fail")->invoke(obj.get(), {});
    // FAIL ends the test here, so a call that throws nothing cannot pass unnoticed.
    FAIL() << "no failure";
  } catch (const engine::InvocationError& e) {
    // Rethrowing the stored exception is how its original type is recovered and checked.
    EXPECT_THROW(std::rethrow_exception(e.Inner()), engine::FormatError);
    EXPECT_NE(engine::FailureText(e).find("FormatError: inner"), std::string::npos);
  }
  // A wrong argument kind is a failure of the call, not a crash.
  EXPECT_THROW(derived.FindMethod("Add")->invoke(obj.get(), {"x", 1}), engine::InvocationError);
}

TEST_F(TypeRegistryTest, FieldsReadAndWriteThroughEntries) {
  auto obj = reg.CreateByFullName("Derived");
  const auto* own = reg.ClassOf(*obj)->FindField("own");
  EXPECT_EQ(own->valueType, engine::TypeTag::Int32);
  own->set(*obj, engine::Value(9));
  EXPECT_EQ(own->get(*obj), engine::Value(9));
  // Reads the member directly as well, since get and set could agree with each other and still
  // miss the real field.
  EXPECT_EQ(std::static_pointer_cast<Derived>(obj)->own, 9);
}

TEST_F(TypeRegistryTest, AncestryAndLookups) {
  const auto& base = *reg.FindByFullName("Demo.Base");
  const auto& derived = *reg.FindByFullName("Derived");
  EXPECT_TRUE(derived.IsSubclassOf(base));
  // Ancestry is strict: a class is not its own subclass or ancestor.
  EXPECT_FALSE(base.IsSubclassOf(base));
  EXPECT_FALSE(base.IsSubclassOf(derived));
  // This lookup takes the short name "Base", while FindByFullName needs "Demo.Base".
  EXPECT_TRUE(derived.HasAncestorNamed("Base"));
  EXPECT_FALSE(base.HasAncestorNamed("Base"));
  EXPECT_EQ(reg.FindByFullName("Base"), nullptr);  // full names only
  EXPECT_EQ(reg.CreateByFullName("Demo.Other"), nullptr);  // no factory
  EXPECT_EQ(reg.CreateByFullName("Nope"), nullptr);
  std::vector<std::string> order;
  for (auto* e : reg.All()) order.push_back(e->fullName);
  // Registration order, not alphabetical, which would put "Demo.Other" before "Derived".
  EXPECT_EQ(order, (std::vector<std::string>{"Demo.Base", "Derived", "Demo.Other"}));
  EXPECT_THROW(engine::RegisterClass<OtherObject>(reg, "Late"), engine::InvalidOperationError);
}

TEST(TypeRegistryRules, DuplicatesAndUnregisteredBasesAreRejected) {
  engine::TypeRegistry reg;
  engine::RegisterClass<Base>(reg, "Base");
  // The type differs and only the name repeats, which is enough to be refused.
  EXPECT_THROW(engine::RegisterClass<OtherObject>(reg, "Base"), engine::DuplicateKeyError);
  // Registries share nothing: Base is known to reg but not to this one.
  engine::TypeRegistry empty;
  EXPECT_THROW(engine::RegisterClass<Derived>(empty, "Derived").Base<Base>(), engine::KeyNotFoundError);
}

// A derived method of the same name and count but other parameter kinds sits beside the base's
// one; only the same parameter list (after dropping references and const) overrides.
TEST(TypeRegistryRules, OverridingIsDecidedByTheWholeParameterList) {
  struct Plain : engine::Object {
    int Bar(int x) { return x; }
    int Baz(int x, float) { return x; }
    int Qux(const std::string& s) { return static_cast<int>(s.size()); }
  };
  // Bar changes its parameter from int to string, Baz keeps its list, and Qux differs only by
  // const and reference.
  struct Shadow : Plain {
    int Bar(std::string s) { return static_cast<int>(s.size()) + 100; }
    int Baz(int x, float) { return x + 100; }
    int Qux(std::string s) { return static_cast<int>(s.size()) + 100; }
  };
  engine::TypeRegistry reg;
  engine::RegisterClass<Plain>(reg, "Plain")
      .Method("Bar", &Plain::Bar)
      .Method("Baz", &Plain::Baz)
      .Method("Qux", &Plain::Qux);
  engine::RegisterClass<Shadow>(reg, "Shadow")
      .Base<Plain>()
      .Method("Bar", &Shadow::Bar)
      .Method("Baz", &Shadow::Baz)
      .Method("Qux", &Shadow::Qux);
  reg.Seal();
  std::vector<std::string> seen;
  for (const engine::MethodEntry* m : reg.FindByFullName("Shadow")->methods)
    seen.push_back(m->owner->name + "." + m->name);
  // Shadow's own three come first. Plain.Baz and Plain.Qux are replaced, and only Plain.Bar, which
  // takes an int, remains beside them.
  EXPECT_EQ(seen, (std::vector<std::string>{"Shadow.Bar", "Shadow.Baz", "Shadow.Qux", "Plain.Bar"}));
}

}  // namespace

// Boxed access never cuts a number: a 64-bit field boxes while it fits 32 bits and refuses
// beyond; a field a box cannot hold refuses both ways. Content reads them all by their shape.
TEST(TypeRegistryRules, BoxedFieldsNeverCutAndOtherKindsSayWhy) {
  struct Wide : engine::Object {
    int64_t big = 5;
    uint32_t count = 0;
    std::vector<int> list;
  };
  engine::TypeRegistry reg;
  engine::RegisterClass<Wide>(reg, "Wide").Factory().Field("big", &Wide::big).Field("count", &Wide::count).Field(
      "list", &Wide::list);
  reg.Seal();
  const engine::ClassEntry& e = *reg.Find(typeid(Wide));
  Wide w;
  EXPECT_EQ(e.FindField("big")->get(w), engine::Value(5));
  // 2^40 is far above the 32-bit limit of 2147483647. The int64_t operand is needed because
  // shifting a 32-bit int by 40 is undefined.
  w.big = int64_t{1} << 40;
  EXPECT_THROW(e.FindField("big")->get(w), engine::OverflowError);
  // Fits uint32_t but not a signed 32-bit box, where a plain cast would turn it into -294967296.
  w.count = 4000000000u;
  EXPECT_THROW(e.FindField("count")->get(w), engine::OverflowError);
  EXPECT_THROW(e.FindField("list")->get(w), engine::ArgumentError);
  EXPECT_THROW(e.FindField("list")->set(w, engine::Value(1)), engine::ArgumentError);
  // The value type says only Other; the shape is what identifies the field as a list.
  EXPECT_EQ(e.FindField("list")->valueType, engine::TypeTag::Other);
  EXPECT_EQ(e.FindField("list")->shape->kind, engine::FieldKind::List);
  // The limit is that of the field's own type, not of the 32-bit box.
  EXPECT_EQ(e.FindField("big")->shape->maxInteger, static_cast<uint64_t>(INT64_MAX));
}
