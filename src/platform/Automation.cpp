/*
 * Implements the automation handles, variants, the default server and the process-wide registry.
 * An AutomationObject forwards each get, set or call to its server after checking that it is not
 * empty, and keeps a local reference to the server for the length of the call. An
 * AutomationVariant is one std::variant, and its type code comes from the index of the alternative
 * it holds. The registry keeps two function-local maps with lower-case keys: class entries by
 * ProgID and running objects by class id. Attach goes from a ProgID to its class id and then to
 * the running object.
 */
#include "platform/Automation.h"

#include "platform/Numbers.h"

#include <cmath>
#include <map>

// --- AutomationObject -------------------------------------------------------

AutomationObject::AutomationObject(std::shared_ptr<AutomationServer> server) : server_(std::move(server)) {}

AutomationVariant AutomationObject::Get(const QString& property) const
{
    return Get(property, {});
}

AutomationVariant AutomationObject::Get(const QString& property, const AutomationArgs& args) const
{
    if (IsEmpty())
        return AutomationVariant::Error();
    // Hold a reference for the call: the server may drop the last other one.
    const auto server = server_;
    return server->GetProperty(property, args);
}

bool AutomationObject::Set(const QString& property, const AutomationVariant& value) const
{
    return Set(property, {}, value);
}

bool AutomationObject::Set(const QString& property, const AutomationArgs& args, const AutomationVariant& value) const
{
    if (IsEmpty())
        return false;
    const auto server = server_;
    return server->SetProperty(property, args, value);
}

AutomationVariant AutomationObject::Call(const QString& method) const
{
    // CallByRef needs a vector it can write to, so an empty local one stands in for "no
    // arguments".
    AutomationArgs none;
    return CallByRef(method, none);
}

AutomationVariant AutomationObject::Call(const QString& method, const AutomationArgs& args) const
{
    // The server writes by-reference results into this copy, so the caller's const vector stays as
    // it was.
    AutomationArgs copy = args;
    return CallByRef(method, copy);
}

AutomationVariant AutomationObject::CallByRef(const QString& method, AutomationArgs& args) const
{
    if (IsEmpty())
        return AutomationVariant::Error();
    const auto server = server_;
    return server->CallMethod(method, args);
}

// --- AutomationVariant ------------------------------------------------------

AutomationVariant AutomationVariant::DoubleArray(std::vector<double> values)
{
    AutomationVariant v;
    v.value_ = DoubleList{std::move(values)};
    return v;
}

AutomationVariant AutomationVariant::TextArray(std::vector<QString> texts)
{
    AutomationVariant v;
    v.value_ = TextList{std::move(texts)};
    return v;
}

AutomationVariant AutomationVariant::Error()
{
    AutomationVariant v;
    v.value_ = ErrorValue{};
    return v;
}

int AutomationVariant::TypeCode() const
{
    // The order of this table must match the order of value_'s alternatives: monostate, bool, int,
    // double, QString, AutomationObject, DoubleList, ErrorValue, TextList. For example, a
    // DoubleList is index 6, which gives 0x2000 | 5 = 0x2005. A new alternative needs a new entry
    // here.
    static constexpr int codes[] = {
        VariantTypeCode::Empty, VariantTypeCode::Bool,   VariantTypeCode::Int,
        VariantTypeCode::Double, VariantTypeCode::Text,  VariantTypeCode::Object,
        VariantTypeCode::Array | VariantTypeCode::Double, VariantTypeCode::Error,
        VariantTypeCode::Array | VariantTypeCode::Text,
    };
    return codes[value_.index()];
}

bool AutomationVariant::IsNumber() const
{
    return std::holds_alternative<int>(value_) || std::holds_alternative<double>(value_);
}

double AutomationVariant::ToDouble(bool* ok) const
{
    bool converted = true;
    double result = 0;
    // An empty variant converts to 0 with ok true, while objects, arrays and errors give 0 with ok
    // false. Text is trimmed first, so " 2.5 " gives 2.5 and "abc" gives 0 with ok false.
    if (const auto* d = std::get_if<double>(&value_))
        result = *d;
    else if (const auto* i = std::get_if<int>(&value_))
        result = *i;
    else if (const auto* b = std::get_if<bool>(&value_))
        result = *b ? 1 : 0;
    else if (const auto* t = std::get_if<QString>(&value_))
        result = t->trimmed().toDouble(&converted);
    else
        converted = std::holds_alternative<std::monostate>(value_);
    // Infinities and NaN from any source count as not converted and come back as 0.
    if (!std::isfinite(result))
        converted = false;
    if (!converted)
        result = 0;
    if (ok)
        *ok = converted;
    return result;
}

int AutomationVariant::ToInt(bool* ok) const
{
    bool converted = false;
    const double d = ToDouble(&converted);
    // Out of range of int: no value rather than undefined behaviour.
    if (converted && std::fabs(d) > 2147483647.0)
        converted = false;
    if (ok)
        *ok = converted;
    // lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return converted ? static_cast<int>(std::lround(d)) : 0;
}

bool AutomationVariant::ToBool() const
{
    if (const auto* b = std::get_if<bool>(&value_))
        return *b;
    if (const auto* t = std::get_if<QString>(&value_)) {
        if (t->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return ToDouble() != 0;
}

QString AutomationVariant::ToText() const
{
    if (const auto* t = std::get_if<QString>(&value_))
        return *t;
    if (const auto* d = std::get_if<double>(&value_))
        return GeneralText(*d);
    if (const auto* i = std::get_if<int>(&value_))
        return QString::number(*i);
    if (const auto* b = std::get_if<bool>(&value_))
        return *b ? QStringLiteral("True") : QStringLiteral("False");
    // Empty, object, array and error variants all give an empty text.
    return QString();
}

AutomationObject AutomationVariant::ToObject() const
{
    if (const auto* o = std::get_if<AutomationObject>(&value_))
        return *o;
    return AutomationObject();
}

const std::vector<double>& AutomationVariant::ToDoubleArray() const
{
    // A static empty list lets the function return a reference in every case. A reference into
    // value_ is valid only while this variant lives unchanged.
    static const std::vector<double> none;
    if (const auto* list = std::get_if<DoubleList>(&value_))
        return list->values;
    return none;
}

const std::vector<QString>& AutomationVariant::ToTextArray() const
{
    static const std::vector<QString> none;
    if (const auto* list = std::get_if<TextList>(&value_))
        return list->texts;
    return none;
}

bool AutomationNameIs(const QString& name, const char* expected)
{
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// --- AutomationServer -------------------------------------------------------

AutomationVariant AutomationServer::GetProperty(const QString&, const AutomationArgs&)
{
    // Each default member fails, so a server answers only the members it overrides.
    return AutomationVariant::Error();
}

bool AutomationServer::SetProperty(const QString&, const AutomationArgs&, const AutomationVariant&)
{
    return false;
}

AutomationVariant AutomationServer::CallMethod(const QString&, AutomationArgs&)
{
    return AutomationVariant::Error();
}

AutomationObject AutomationServer::Self()
{
    // shared_from_this throws std::bad_weak_ptr when no shared_ptr owns this server.
    return AutomationObject(shared_from_this());
}

// --- AutomationRegistry -----------------------------------------------------

namespace {

// The lower-cased class id links a ProgID to its key in the running-object table.
struct ClassEntry {
    QString classId;
    AutomationRegistry::Factory create;
};

// Keys are lower case: ProgIDs and class names ignore case.
std::map<QString, ClassEntry>& Classes()
{
    // A function-local static is built on first use, so a Register call made from another static
    // initializer still finds the map ready.
    static std::map<QString, ClassEntry> classes;
    return classes;
}

std::map<QString, AutomationObject>& RunningObjects()
{
    static std::map<QString, AutomationObject> running;
    return running;
}

const ClassEntry* FindClass(const QString& progId)
{
    const auto it = Classes().find(progId.toLower());
    return it == Classes().end() ? nullptr : &it->second;
}

}  // namespace

void AutomationRegistry::Register(const QString& progId, const QString& classId, Factory create)
{
    // Both keys are lowered, so "Thing.Application" and "thing.application" name one entry, and
    // registering again replaces it.
    Classes()[progId.toLower()] = ClassEntry{classId.toLower(), std::move(create)};
}

void AutomationRegistry::Unregister(const QString& progId)
{
    Classes().erase(progId.toLower());
}

bool AutomationRegistry::IsRegistered(const QString& progId)
{
    return FindClass(progId) != nullptr;
}

AutomationObject AutomationRegistry::Create(const QString& progId)
{
    const ClassEntry* entry = FindClass(progId);
    // An entry registered with an empty factory still counts as registered, but Create gives an
    // empty object for it.
    if (!entry || !entry->create)
        return AutomationObject();
    // Copy the factory: creating may register or unregister classes.
    const Factory create = entry->create;
    return create();
}

AutomationObject AutomationRegistry::Attach(const QString& progId)
{
    const ClassEntry* entry = FindClass(progId);
    // A registered ProgID whose class has no running object gives an empty object, just as an
    // unknown ProgID does.
    return entry ? Running(entry->classId) : AutomationObject();
}

void AutomationRegistry::SetRunning(const QString& classId, const AutomationObject& object)
{
    // The table holds its own reference, so a running server stays alive until it is revoked.
    if (object.IsEmpty())
        RunningObjects().erase(classId.toLower());
    else
        RunningObjects()[classId.toLower()] = object;
}

AutomationObject AutomationRegistry::Running(const QString& classId)
{
    const auto it = RunningObjects().find(classId.toLower());
    return it == RunningObjects().end() ? AutomationObject() : it->second;
}
