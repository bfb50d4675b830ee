/*
 * Tests the automation layer. AutomationVariant holds values and converts them; AutomationObject
 * wraps an AutomationServer, dispatching Get, Set and Call by case-insensitive name and counting
 * references; AutomationRegistry maps prog ids to class names and factories and keeps one running
 * object per class. Counter is the server under test. The registry fixture registers two prog ids
 * for one class and in TearDown removes them and the running entry, so each test starts with none
 * of these names known.
 */
#include "platform/Automation.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

// A counter object: "Count" property, "Item"(index) property with an
// argument, "Add"(n) method, "Double"(result, x) writing its result back.
class Counter : public AutomationServer {
public:
    // Names or argument counts not handled here fall through to the base class, which the tests
    // show answers with an error variant.
    AutomationVariant GetProperty(const QString& name, const AutomationArgs& args) override
    {
        if (AutomationNameIs(name, "Count") && args.empty())
            return count;
        if (AutomationNameIs(name, "Item") && args.size() == 1)
            return QString("item %1").arg(args[0].ToText());
        return AutomationServer::GetProperty(name, args);
    }
    // Returns false when nothing handles the name. Count accepts only numbers, so setting it to
    // "four" fails and leaves count unchanged.
    bool SetProperty(const QString& name, const AutomationArgs& args, const AutomationVariant& value) override
    {
        if (AutomationNameIs(name, "Count") && args.empty() && value.IsNumber()) {
            count = value.ToInt();
            return true;
        }
        if (AutomationNameIs(name, "Item") && args.size() == 1) {
            lastItem = args[0].ToText() + "=" + value.ToText();
            return true;
        }
        return false;
    }
    // The arguments are taken by non-const reference so that Double can write into args[0]; only
    // CallByRef lets the caller see that write.
    AutomationVariant CallMethod(const QString& name, AutomationArgs& args) override
    {
        if (AutomationNameIs(name, "Add") && args.size() == 1)
            return count += args[0].ToInt();
        if (AutomationNameIs(name, "Double") && args.size() == 2) {
            args[0] = 2 * args[1].ToDouble();
            return AutomationVariant();
        }
        // Self() is another reference to this same object, so calling Me raises the wrapper's
        // RefCount from 1 to 2.
        if (AutomationNameIs(name, "Me"))
            return Self();
        return AutomationServer::CallMethod(name, args);
    }

    int count = 0;
    QString lastItem;
};

class AutomationRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both prog ids share the class name CounterClass, so Attach through either one finds the
        // same running object.
        AutomationRegistry::Register("Test.Counter", "CounterClass", [] {
            return AutomationObject(std::make_shared<Counter>());
        });
        AutomationRegistry::Register("Test.Counter.1", "CounterClass", [] {
            return AutomationObject(std::make_shared<Counter>());
        });
    }
    void TearDown() override
    {
        AutomationRegistry::Unregister("Test.Counter");
        AutomationRegistry::Unregister("Test.Counter.1");
        // Revoking the running entry drops the reference the running table holds.
        AutomationRegistry::RevokeRunning("CounterClass");
    }
};

}  // namespace

TEST(AutomationVariantTest, TypeCodesAndConversions)
{
    struct Case {
        AutomationVariant value;
        int typeCode;
        double number;
        QString text;
        bool truth;
    };
    // Text converts to a number only when the whole text is a number apart from surrounding
    // blanks: " 12.5 " gives 12.5 and true, while "16.2s" gives 0 and false. A double's text keeps
    // every digit needed to read it back, as 0.1+0.2 shows.
    const Case cases[] = {
        {AutomationVariant(), VariantTypeCode::Empty, 0, "", false},
        {true, VariantTypeCode::Bool, 1, "True", true},
        {7, VariantTypeCode::Int, 7, "7", true},
        {2.5, VariantTypeCode::Double, 2.5, "2.5", true},
        {0.1 + 0.2, VariantTypeCode::Double, 0.1 + 0.2, "0.30000000000000004", true},
        {"16.2s", VariantTypeCode::Text, 0, "16.2s", false},
        {" 12.5 ", VariantTypeCode::Text, 12.5, " 12.5 ", true},
        {AutomationVariant::DoubleArray({1, 2, 3}), VariantTypeCode::Array | VariantTypeCode::Double, 0, "", false},
        {AutomationVariant::Error(), VariantTypeCode::Error, 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.value.TypeCode(), c.typeCode);
        EXPECT_DOUBLE_EQ(c.value.ToDouble(), c.number);
        EXPECT_EQ(c.value.ToText(), c.text);
        EXPECT_EQ(c.value.ToBool(), c.truth);
        EXPECT_TRUE(c.value.ToObject().IsEmpty());
    }
    // Combining the Array flag with Double leaves Double's code, 5, in the low byte.
    EXPECT_EQ((VariantTypeCode::Array | VariantTypeCode::Double) & 0xFF, 5);
}

TEST(AutomationVariantTest, BadNumbersConvertToZeroAndSayNotOk)
{
    bool ok = true;
    EXPECT_EQ(AutomationVariant("abc").ToDouble(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(AutomationVariant(std::numeric_limits<double>::quiet_NaN()).ToDouble(&ok), 0);
    EXPECT_FALSE(ok);
    // A value of 1e300 does not fit an int, so it converts to 0 and reports not ok. A value of 2.6
    // rounds to 3 rather than truncating.
    EXPECT_EQ(AutomationVariant(1e300).ToInt(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(AutomationVariant(2.6).ToInt(&ok), 3);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(AutomationVariant(5).ToDoubleArray().empty());
    EXPECT_EQ(AutomationVariant::DoubleArray({1, 2, 3}).ToDoubleArray(), (std::vector<double>{1, 2, 3}));
}

TEST(AutomationObjectTest, EmptyObjectFailsEveryOperation)
{
    // An empty object holds no references, so every operation on it fails with an error or false.
    const AutomationObject empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.RefCount(), 0);
    EXPECT_TRUE(empty.Get("Count").IsError());
    EXPECT_FALSE(empty.Set("Count", 1));
    EXPECT_TRUE(empty.Call("Add", {1}).IsError());
}

TEST(AutomationObjectTest, PropertiesMethodsAndReferences)
{
    AutomationObject counter(std::make_shared<Counter>());
    EXPECT_EQ(counter.RefCount(), 1);

    EXPECT_TRUE(counter.Set("count", 4));  // names ignore case
    EXPECT_EQ(counter.Get("COUNT").ToInt(), 4);
    EXPECT_FALSE(counter.Set("Count", "four"));
    EXPECT_EQ(counter.Call("Add", {3}).ToInt(), 7);
    EXPECT_TRUE(counter.Get("Missing").IsError());
    EXPECT_TRUE(counter.Call("Missing").IsError());

    EXPECT_EQ(counter.Get("Item", {"a1"}).ToText(), "item a1");
    EXPECT_TRUE(counter.Set("Item", {"a1"}, 2.5));
    EXPECT_EQ(static_cast<Counter*>(counter.Server())->lastItem, "a1=2.5");

    // The empty first argument receives the result, 2×21 = 42.
    AutomationArgs args{AutomationVariant(), 21};
    EXPECT_FALSE(counter.CallByRef("Double", args).IsError());
    EXPECT_EQ(args[0].ToDouble(), 42);
    AutomationArgs copied{AutomationVariant(), 21};
    counter.Call("Double", copied);
    // Call passes copies of its arguments, so the placeholder stays empty.
    EXPECT_TRUE(copied[0].IsEmpty());  // Call passes copies

    AutomationObject same = counter.Call("Me").ToObject();
    EXPECT_EQ(same, counter);
    EXPECT_EQ(counter.RefCount(), 2);
    // Release empties this wrapper and drops the shared count back to 1.
    same.Release();
    EXPECT_TRUE(same.IsEmpty());
    EXPECT_EQ(counter.RefCount(), 1);
}

TEST_F(AutomationRegistryTest, CreateAndAttachByProgId)
{
    // Create looks up the prog id, while Attach only finds an object that was registered as
    // running, so both are empty here.
    EXPECT_TRUE(AutomationRegistry::Create("Test.Missing").IsEmpty());
    EXPECT_TRUE(AutomationRegistry::Attach("Test.Counter").IsEmpty());  // nothing running

    const AutomationObject a = AutomationRegistry::Create("test.COUNTER");
    const AutomationObject b = AutomationRegistry::Create("Test.Counter");
    ASSERT_FALSE(a.IsEmpty());
    // The factory builds a new Counter on every call, so two creations give different objects.
    EXPECT_FALSE(a == b);  // every creation is a new object for this class

    // SetRunning keeps its own reference, which raises a's count to 2.
    AutomationRegistry::SetRunning("CounterClass", a);
    EXPECT_EQ(AutomationRegistry::Attach("Test.Counter"), a);
    EXPECT_EQ(AutomationRegistry::Attach("Test.Counter.1"), a);  // same class
    EXPECT_EQ(a.RefCount(), 2);                                  // the running table holds one

    // Unregistering removes only this prog id. The class's running entry stays reachable through
    // Test.Counter.1.
    AutomationRegistry::Unregister("Test.Counter");
    EXPECT_FALSE(AutomationRegistry::IsRegistered("Test.Counter"));
    EXPECT_TRUE(AutomationRegistry::Attach("Test.Counter").IsEmpty());
    EXPECT_EQ(AutomationRegistry::Attach("Test.Counter.1"), a);

    AutomationRegistry::RevokeRunning("CounterClass");
    EXPECT_TRUE(AutomationRegistry::Attach("Test.Counter.1").IsEmpty());
    EXPECT_EQ(a.RefCount(), 1);
}

TEST_F(AutomationRegistryTest, FactoryMayChangeTheRegistry)
{
    // This factory unregisters its own prog id during Create. The test checks that Create still
    // returns the object and that the prog id is gone afterwards.
    AutomationRegistry::Register("Test.SelfRemoving", "SelfRemoving", [] {
        AutomationRegistry::Unregister("Test.SelfRemoving");
        return AutomationObject(std::make_shared<Counter>());
    });
    EXPECT_FALSE(AutomationRegistry::Create("Test.SelfRemoving").IsEmpty());
    EXPECT_FALSE(AutomationRegistry::IsRegistered("Test.SelfRemoving"));
}
