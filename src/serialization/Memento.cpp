/*
 * Converts typed values to and from the fields of one stored object. A read looks the field up by
 * id, chooses a conversion by the stored field type and assigns the target last, so an absent or
 * unreadable field leaves the caller's value as it was. The writers here end in SetField, which
 * first tries to match the field against an earlier state, then uses a hash filter to decide
 * whether the object must be searched for the id. Containers are read through lists of element
 * indices, taken from a cache that SetField drops whenever it adds a field.
 */
#include "serialization/Memento.h"

#include "date/Date.h"
#include "date/TimeDuration.h"
#include "geometry/Point.h"
#include "serialization/Exception.h"
#include "serialization/FieldValue.h"
#include "serialization/Snapshot.h"
#include "serialization/SnapshotObject.h"
#include "serialization/StoredFieldComparison.h"
#include "serialization/StringConversion.h"
#include "utils/Exception.h"
#include "utils/StringConversion.h"

#include <boost/current_function.hpp>
#include <boost/numeric/conversion/cast.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <system_error>
#include <tuple>
#include <utility>

namespace hl::serialization {

namespace {

// The last second that the date library can represent, 9999-12-31 23:59:59,
// counted from 1970-01-01.
constexpr std::uint64_t maxEpochSeconds = 253402300799ULL;

// Runs a conversion; whatever it raises becomes InvalidFieldFormat.
template <class F>
auto Guarded(F convert, const char* function)
{
    // The conversion may itself raise InvalidFieldFormat, as the default cases below do. That is
    // caught here too and raised again under the name of the outer function.
    try {
        return convert();
    } catch (const std::exception&) {
        detail::ThrowInvalidFieldFormat(function);
    }
}

// The default truncating numeric conversion with range checks. A NaN fails
// every conversion that has range limits.
template <class T, class S>
T ConvertNumber(S source)
{
    // Comparisons with NaN are false, so the range checks of numeric_cast would let one through to
    // an integer. It has to be sorted out first.
    if constexpr (std::is_floating_point_v<S>) {
        if (std::isnan(source)) {
            // A float NaN read as float or double stays NaN, while a double NaN read as float is
            // refused like one read as an integer.
            if constexpr (std::is_floating_point_v<T> && sizeof(T) >= sizeof(S)) {
                return static_cast<T>(source);
            } else {
                throw boost::numeric::bad_numeric_cast();
            }
        }
    }
    // The fraction is cut off, so 3.7 read as an int gives 3. A value out of range throws: 300
    // read as std::uint8_t does not wrap to 44.
    return boost::numeric_cast<T>(source);
}

template <class T>
bool RestoreNumber(const SnapshotObject& object, const std::string& id, T& value)
{
    // An absent field is an ordinary outcome reported by false. A field that exists but cannot be
    // converted raises instead, so callers can tell the two apart.
    const SnapshotField* field = object.GetField(id);
    if (field == nullptr) {
        return false;
    }
    // The conversion goes into a local first, so value keeps its content when this throws.
    const T result = Guarded(
        [field]() -> T {
            switch (field->GetType()) {
            case SnapshotField::FT_BOOL:
                if constexpr (std::is_same_v<T, bool>) {
                    // Any nonzero byte reads as true. Read as a number instead, a stored byte of 2
                    // gives 2.
                    return field->GetData()[0] != 0;
                } else {
                    return ConvertNumber<T>(ReadValue<std::uint8_t>(*field));
                }
            case SnapshotField::FT_UINT8: return ConvertNumber<T>(ReadValue<std::uint8_t>(*field));
            case SnapshotField::FT_INT8: return ConvertNumber<T>(ReadValue<std::int8_t>(*field));
            case SnapshotField::FT_INT16: return ConvertNumber<T>(ReadValue<std::int16_t>(*field));
            case SnapshotField::FT_INT32: return ConvertNumber<T>(ReadValue<std::int32_t>(*field));
            case SnapshotField::FT_INT64: return ConvertNumber<T>(ReadValue<std::int64_t>(*field));
            case SnapshotField::FT_UINT16: return ConvertNumber<T>(ReadValue<std::uint16_t>(*field));
            case SnapshotField::FT_UINT32: return ConvertNumber<T>(ReadValue<std::uint32_t>(*field));
            case SnapshotField::FT_UINT64: return ConvertNumber<T>(ReadValue<std::uint64_t>(*field));
            case SnapshotField::FT_FLOAT: return ConvertNumber<T>(ReadValue<float>(*field));
            case SnapshotField::FT_DOUBLE: return ConvertNumber<T>(ReadValue<double>(*field));
            case SnapshotField::FT_STRING: return utils::FromString<T>(field->GetString());
            // Null, container, uuid, date, duration, color and binary fields end here, since they
            // have no numeric reading. GetContainerSize relies on this raising to count such
            // fields as 0.
            default: detail::ThrowInvalidFieldFormat(BOOST_CURRENT_FUNCTION);
            }
        },
        BOOST_CURRENT_FUNCTION);
    value = result;
    return true;
}

// Splits "<container>[<index>]" with a plain decimal index (no sign, no
// leading zeros) into the container's id and the index.
bool SplitElementId(const std::string& id, std::string_view& container, std::uint64_t& index)
{
    // The shortest id that can pass has four characters, such as "X[0]".
    if (id.size() < 4 || id.back() != ']') {
        return false;
    }
    // The last bracket counts, so "X[2][0]" splits into container "X[2]" and index 0, and nested
    // elements belong to their direct parent.
    const std::size_t open = id.rfind('[');
    if (open == std::string::npos || open == 0) {
        return false;
    }
    const std::size_t start = open + 1;
    const std::size_t digits = id.size() - 1 - start;
    // Nineteen digits at most give 9999999999999999999, which still fits into 64 bits, so the loop
    // below cannot overflow. Refusing leading zeros leaves one spelling per index: "X[07]" is not
    // taken for element 7, which MakeIndexedFieldId writes as "X[7]".
    if (digits == 0 || digits > 19 || (digits > 1 && id[start] == '0')) {
        return false;
    }
    std::uint64_t value = 0;
    for (std::size_t i = start; i < id.size() - 1; ++i) {
        if (id[i] < '0' || id[i] > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(id[i] - '0');
    }
    // The view points into id and is valid only while that string lives unchanged. Both outputs
    // are set after the last check, so a false result leaves them untouched.
    container = std::string_view(id).substr(0, open);
    index = value;
    return true;
}

} // namespace

namespace detail {

// The function name is the caller's, while the file and line passed on are those of this helper.
void ThrowInvalidFieldFormat(const char* function)
{
    utils::ThrowException(Exception(ExceptionCode::InvalidFieldFormat), function, __FILE__, __LINE__);
}

} // namespace detail

std::string MakeIndexedFieldId(const std::string& id, std::uint64_t index)
{
    std::string result;
    AssignIndexedFieldId(result, id, index);
    return result;
}

void AssignIndexedFieldId(std::string& target, const std::string& id, std::uint64_t index)
{
    // The largest 64-bit index has 20 digits, and to_chars writes no terminator, so the buffer is
    // large enough for every index.
    char digits[24];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), index);
    HL_ASSERT(error == std::errc());
    // Room for the id, the digits and the two brackets is taken at once, so the appends below do
    // not reallocate. A target that has already held a longer id needs no allocation at all.
    target.reserve(id.size() + static_cast<std::size_t>(end - digits) + 2);
    target.assign(id);
    target += '[';
    target.append(digits, end);
    target += ']';
}

bool AreEqual(const std::any& a, const std::any& b)
{
    // Once the types agree, a cast of b to the type found in a cannot give null, which is why the
    // casts of b below are dereferenced unchecked.
    if (a.type() != b.type()) {
        return false;
    }
    // With equal types, an empty a means that b is empty too.
    if (!a.has_value()) {
        return true;
    }
    // The usual values first: the visit below tries each type in turn.
    if (const auto* left = std::any_cast<int>(&a)) {
        return *left == *std::any_cast<int>(&b);
    }
    if (const auto* left = std::any_cast<double>(&a)) {
        // This is plain floating-point equality: two NaNs count as different, 0.0 and -0.0 as
        // equal.
        return *left == *std::any_cast<double>(&b);
    }
    if (const auto* left = std::any_cast<std::vector<std::any>>(&a)) {
        const auto& right = *std::any_cast<std::vector<std::any>>(&b);
        // The four-iterator form also compares the lengths, so a list is not equal to a longer one
        // that starts with it. Nested lists recurse through AreEqual.
        return std::equal(left->begin(), left->end(), right.begin(), right.end(),
            [](const std::any& x, const std::any& y) { return AreEqual(x, y); });
    }
    bool equal = false;
    // The visitor calls the lambda with the content in its own type and reports whether it knew
    // that type. For an unknown type the lambda does not run and equal stays false.
    const bool known = VisitFieldValue(
        a, [&b, &equal]<class T>(const T& left) { equal = left == *std::any_cast<T>(&b); });
    if (!known) {
        HL_ASSERT(false);
    }
    return equal;
}

Memento::Memento(AccessToken, Snapshot& snapshot, SnapshotObject& object, Operation operation,
    ObjectManager* objectManager)
    : m_snapshot(snapshot)
    , m_object(object)
    , m_operation(operation)
    , m_objectManager(objectManager)
{
}

int Memento::GetVersion() const
{
    return m_object.GetVersion();
}

void Memento::CheckReading() const
{
    // CLEAR passes neither this check nor CheckStoring, so Get and Set are both barred while an
    // object is cleared. The RestoreField and StoreField overloads do not check the operation
    // unless they go through Get or Set.
    HL_ASSERT(m_operation == RESTORE || m_operation == VALIDATE);
}

void Memento::CheckStoring() const
{
    HL_ASSERT(m_operation == STORE);
}

void Memento::FailMissing()
{
    HL_ASSERT(false);
    // The function is declared noreturn, and Get has no value to hand back for a missing field, so
    // control must end here even if the assertion returns.
    std::abort();
}

bool Memento::IsInvalidFieldFormat(const std::exception& error)
{
    // Other exceptions give false. The variant restore depends on that: it tries the plain scalar
    // reading after a format error and passes everything else on.
    const auto* exception = dynamic_cast<const Exception*>(&error);
    return exception != nullptr && exception->GetCode() == ExceptionCode::InvalidFieldFormat;
}

Memento::Presence Memento::GetPresence(const std::string& id) const
{
    const SnapshotField* field = std::as_const(m_object).GetField(id);
    if (field == nullptr) {
        return Presence::Absent;
    }
    // Null is kept apart from absent because an optional is reset by a null field but left alone
    // by an absent one.
    return field->GetType() == SnapshotField::FT_NULL ? Presence::Null : Presence::Present;
}

// --- Numbers -----------------------------------------------------------------

#define HL_MEMENTO_NUMBER(T, FIELD_TYPE)                                                                               \
    bool Memento::RestoreStoredNumber(const std::string& id, T& value) const                                         \
    {                                                                                                                  \
        return RestoreNumber(m_object, id, value);                                                                     \
    }                                                                                                                  \
    void Memento::StoreStoredNumber(const std::string& id, T value)                                                   \
    {                                                                                                                  \
        static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);                         \
        if constexpr (std::is_same_v<T, bool>) {                                                                       \
            const std::uint8_t byte = value ? 1 : 0;                                                                   \
            SetField(id, FIELD_TYPE, &byte, 1);                                                                        \
        } else {                                                                                                       \
            SetField(id, FIELD_TYPE, &value, sizeof(T));                                                               \
        }                                                                                                              \
    }

// Each line defines the restore and store pair for one fixed-width type, and the field type named
// here is what readers later switch on. A bool is written as one byte, 0 or 1, whatever its size
// in memory; the others hand over the bytes of the value as they lie in memory.
HL_MEMENTO_NUMBER(bool, SnapshotField::FT_BOOL)
HL_MEMENTO_NUMBER(std::int8_t, SnapshotField::FT_INT8)
HL_MEMENTO_NUMBER(std::uint8_t, SnapshotField::FT_UINT8)
HL_MEMENTO_NUMBER(std::int16_t, SnapshotField::FT_INT16)
HL_MEMENTO_NUMBER(std::uint16_t, SnapshotField::FT_UINT16)
HL_MEMENTO_NUMBER(std::int32_t, SnapshotField::FT_INT32)
HL_MEMENTO_NUMBER(std::uint32_t, SnapshotField::FT_UINT32)
HL_MEMENTO_NUMBER(std::int64_t, SnapshotField::FT_INT64)
HL_MEMENTO_NUMBER(std::uint64_t, SnapshotField::FT_UINT64)
HL_MEMENTO_NUMBER(float, SnapshotField::FT_FLOAT)
HL_MEMENTO_NUMBER(double, SnapshotField::FT_DOUBLE)

#undef HL_MEMENTO_NUMBER

// --- Other scalars -----------------------------------------------------------

bool Memento::RestoreField(const std::string& id, std::string& value) const
{
    const SnapshotField* field = std::as_const(m_object).GetField(id);
    if (field == nullptr) {
        return false;
    }
    // Text is taken from string fields only. A number is not turned into text, and a null field
    // raises as well.
    if (field->GetType() != SnapshotField::FT_STRING) {
        detail::ThrowInvalidFieldFormat(BOOST_CURRENT_FUNCTION);
    }
    value.assign(field->GetString());
    return true;
}

bool Memento::RestoreField(const std::string& id, std::vector<std::uint8_t>& value) const
{
    const SnapshotField* field = std::as_const(m_object).GetField(id);
    if (field == nullptr) {
        return false;
    }
    switch (field->GetType()) {
    case SnapshotField::FT_BINARY: {
        const std::string_view bytes = field->GetString();
        value.assign(bytes.begin(), bytes.end());
        return true;
    }
    case SnapshotField::FT_STRING: {
        // The text is parsed into a local buffer, so a malformed one that fails halfway does not
        // leave partial bytes in value.
        std::vector<std::uint8_t> decoded;
        Guarded([&] { return CopyParsedBuffer(decoded, field->GetString(), SnapshotField::FT_BINARY); },
            BOOST_CURRENT_FUNCTION);
        value = std::move(decoded);
        return true;
    }
    default: detail::ThrowInvalidFieldFormat(BOOST_CURRENT_FUNCTION);
    }
}

bool Memento::RestoreField(const std::string& id, boost::uuids::uuid& value) const
{
    const SnapshotField* field = std::as_const(m_object).GetField(id);
    if (field == nullptr) {
        return false;
    }
    // Unlike colors and times, a uuid has no numeric form, so number fields raise here.
    switch (field->GetType()) {
    case SnapshotField::FT_UUID: value = ReadValue<boost::uuids::uuid>(*field); return true;
    case SnapshotField::FT_STRING:
        value = Guarded([field] { return ParseUuid(field->GetString()); }, BOOST_CURRENT_FUNCTION);
        return true;
    default: detail::ThrowInvalidFieldFormat(BOOST_CURRENT_FUNCTION);
    }
}

bool Memento::RestoreField(const std::string& id, Color& value) const
{
    const SnapshotField* field = std::as_const(m_object).GetField(id);
    if (field == nullptr) {
        return false;
    }
    switch (field->GetType()) {
    case SnapshotField::FT_COLOR: value = Color(ReadValue<std::uint32_t>(*field)); return true;
    case SnapshotField::FT_STRING:
        value = Guarded([field] { return utils::FromHexString<Color>(field->GetString()); }, BOOST_CURRENT_FUNCTION);
        return true;
    default: {
        std::uint32_t number = 0;
        // The result can be ignored because the field was found above; what cannot be read raises.
        // Numbers from 0 to 4294967295 pass, while -1 or a null field gives InvalidFieldFormat.
        RestoreStoredNumber(id, number);
        value = Color(number);
        return true;
    }
    }
}

bool Memento::RestoreField(const std::string& id, boost::posix_time::ptime& value) const
{
    const SnapshotField* field = std::as_const(m_object).GetField(id);
    if (field == nullptr) {
        return false;
    }
    switch (field->GetType()) {
    case SnapshotField::FT_DATE:
        value = Guarded([field] { return PtimeFromTicks(ReadValue<std::int64_t>(*field)); }, BOOST_CURRENT_FUNCTION);
        return true;
    case SnapshotField::FT_STRING:
        value = Guarded([field] { return ParseDate(field->GetString()); }, BOOST_CURRENT_FUNCTION);
        return true;
    default: {
        // Seconds since 1970-01-01 00:00:00.
        std::uint64_t seconds = 0;
        RestoreStoredNumber(id, seconds);
        // The check has to come before the multiplication below. At the limit the product is about
        // 2.5e17, well within a signed 64-bit count.
        if (seconds > maxEpochSeconds) {
            detail::ThrowInvalidFieldFormat(BOOST_CURRENT_FUNCTION);
        }
        // The fourth argument of time_duration counts ticks, taken here as a million to the
        // second. A stored 86400 thus becomes 86400000000 ticks and gives 1970-01-02 00:00:00.
        value = boost::posix_time::ptime(boost::gregorian::date(1970, 1, 1))
            + boost::posix_time::time_duration(0, 0, 0, static_cast<std::int64_t>(seconds) * 1000000);
        return true;
    }
    }
}

bool Memento::RestoreField(const std::string& id, boost::posix_time::time_duration& value) const
{
    const SnapshotField* field = std::as_const(m_object).GetField(id);
    if (field == nullptr) {
        return false;
    }
    switch (field->GetType()) {
    case SnapshotField::FT_DURATION: value = DurationFromTicks(ReadValue<std::int64_t>(*field)); return true;
    case SnapshotField::FT_STRING:
        value = Guarded([field] { return ParseDuration(field->GetString()); }, BOOST_CURRENT_FUNCTION);
        return true;
    default: {
        // Whole seconds; the microsecond count must fit into 64 bits.
        std::uint64_t seconds = 0;
        RestoreStoredNumber(id, seconds);
        // The limit works out to 9223372036853 seconds, whose product with 1000000 stays below the
        // signed 64-bit maximum of 9223372036854775807. The test is made unsigned, before the
        // cast, so that a huge count cannot turn negative and slip past.
        if (seconds > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 1000000 - 1)) {
            detail::ThrowInvalidFieldFormat(BOOST_CURRENT_FUNCTION);
        }
        value = DurationFromTicks(static_cast<std::int64_t>(seconds) * 1000000);
        return true;
    }
    }
}

bool Memento::RestoreField(const std::string& id, std::any& value) const
{
    const SnapshotField* field = std::as_const(m_object).GetField(id);
    if (field == nullptr) {
        return false;
    }
    // Reads through the overload for the very type the field was stored as, so the any's content
    // type mirrors the field type. AreEqual and the variant restore compare content types exactly
    // and depend on this.
    auto readAs = [this, &id]<class T>(std::type_identity<T>) {
        T content{};
        RestoreField(id, content);
        return std::any(std::move(content));
    };
    std::any result;
    switch (field->GetType()) {
    // A null field is a successful read that gives an empty any, which is what StoreField writes
    // for one.
    case SnapshotField::FT_NULL: break;
    case SnapshotField::FT_BOOL: result = readAs(std::type_identity<bool>()); break;
    case SnapshotField::FT_UINT8: result = readAs(std::type_identity<std::uint8_t>()); break;
    case SnapshotField::FT_INT8: result = readAs(std::type_identity<std::int8_t>()); break;
    case SnapshotField::FT_UINT16: result = readAs(std::type_identity<std::uint16_t>()); break;
    case SnapshotField::FT_INT16: result = readAs(std::type_identity<std::int16_t>()); break;
    case SnapshotField::FT_UINT32: result = readAs(std::type_identity<std::uint32_t>()); break;
    case SnapshotField::FT_INT32: result = readAs(std::type_identity<std::int32_t>()); break;
    case SnapshotField::FT_UINT64: result = readAs(std::type_identity<std::uint64_t>()); break;
    case SnapshotField::FT_INT64: result = readAs(std::type_identity<std::int64_t>()); break;
    case SnapshotField::FT_FLOAT: result = readAs(std::type_identity<float>()); break;
    case SnapshotField::FT_DOUBLE: result = readAs(std::type_identity<double>()); break;
    case SnapshotField::FT_STRING: result = readAs(std::type_identity<std::string>()); break;
    case SnapshotField::FT_BINARY: result = readAs(std::type_identity<std::vector<std::uint8_t>>()); break;
    case SnapshotField::FT_UUID: result = readAs(std::type_identity<boost::uuids::uuid>()); break;
    case SnapshotField::FT_DATE: result = readAs(std::type_identity<boost::posix_time::ptime>()); break;
    case SnapshotField::FT_DURATION: result = readAs(std::type_identity<boost::posix_time::time_duration>()); break;
    case SnapshotField::FT_COLOR: result = readAs(std::type_identity<Color>()); break;
    case SnapshotField::FT_CONTAINER: {
        std::vector<std::any> elements;
        // This is empty only for an absent field, and the field was found above, so it can be
        // dereferenced.
        const auto indices = GetElementIndices(id);
        for (const std::uint64_t index : *indices) {
            std::any element;
            // Elements without a field are left out and later ones move up: a count of 3 with only
            // X[0] and X[2] stored gives a list of two. A null element does exist and is kept as
            // an empty any.
            if (RestoreField(MakeIndexedFieldId(id, index), element)) {
                elements.push_back(std::move(element));
            }
        }
        result = std::move(elements);
        break;
    }
    default: detail::ThrowInvalidFieldFormat(BOOST_CURRENT_FUNCTION);
    }
    value = std::move(result);
    return true;
}

bool Memento::RestoreField(const std::string& id, date::Date& value) const
{
    boost::posix_time::ptime time;
    // Goes through Get, so the operation is checked here, and text or a count of seconds is
    // accepted as for any ptime.
    if (!Get(id, time)) {
        return false;
    }
    // Times beyond the horizon, infinities included, are clamped to its ends.
    if (time.is_not_a_date_time()) {
        value = date::Date();
    } else if (time.is_neg_infinity()) {
        value = date::Date::Min();
    } else if (time.is_pos_infinity()) {
        value = date::Date::Max();
    } else if (time.date().year() < 2000) {
        // The year may be asked for only now that the special values have been dealt with, as they
        // have no calendar date.
        value = date::Date::Min();
    } else if (time.date().year() > 2099) {
        value = date::Date::Max();
    } else {
        value = date::Date(time);
    }
    return true;
}

bool Memento::RestoreField(const std::string& id, date::TimeDuration& value) const
{
    boost::posix_time::time_duration duration;
    if (!Get(id, duration)) {
        return false;
    }
    value = date::TimeDuration(duration);
    return true;
}

bool Memento::RestoreField(const std::string& id, geometry::Point& value) const
{
    // RestoreTuple leaves a missing element at its starting value, so a stored container with one
    // element gives 0.0 for the second coordinate. More than two elements raise
    // InvalidFieldFormat.
    std::pair<double, double> pair{0.0, 0.0};
    if (!Get(id, pair)) {
        return false;
    }
    value = geometry::Point(pair);
    return true;
}

bool Memento::RestoreField(const std::string& id, std::monostate&) const
{
    bool ignored = false;
    // The value read is thrown away. What matters is false for an absent field and an exception
    // for one that does not convert to bool.
    return RestoreStoredNumber(id, ignored);
}

std::optional<std::uint64_t> Memento::GetContainerSize(const std::string& id) const
{
    const SnapshotField* field = std::as_const(m_object).GetField(id);
    if (field == nullptr) {
        return std::nullopt;
    }
    if (field->GetType() == SnapshotField::FT_CONTAINER) {
        return field->GetSize();
    }
    std::uint64_t count = 0;
    try {
        // A number or its text serves as the count, so a field holding 3 or "3" gives 3.
        RestoreStoredNumber(id, count);
    } catch (const Exception&) {
        // A null field, a negative number or text that is no number counts as an empty container,
        // not as an error. A sequence restore then clears its target and reports success.
        return 0;
    }
    return count;
}

std::optional<std::vector<std::uint64_t>> Memento::GetElementIndices(const std::string& id) const
{
    const SnapshotField* field = std::as_const(m_object).GetField(id);
    if (field == nullptr) {
        return std::nullopt;
    }
    // The size of a container is the field's own; anything else is read as
    // a number (GetContainerSize), without looking the field up again.
    const std::uint64_t count
        = field->GetType() == SnapshotField::FT_CONTAINER ? field->GetSize() : *GetContainerSize(id);
    std::vector<std::uint64_t> indices;
    // Each element is a field of its own, so no more can be found than the
    // object holds fields. A number taken as a count, or a damaged container
    // claiming more elements than that, visits only the element fields that
    // exist: the same elements are found without a loop over indices nobody
    // stored.
    if (field->GetType() != SnapshotField::FT_CONTAINER || count > m_object.GetFieldCount()) {
        // For a number field X of 3 with elements X[0], X[2] and X[5] stored, this yields 0 and 2.
        for (const std::uint64_t index : GetExistingElementIndices(id)) {
            if (index >= count) {
                // The indices come sorted, so the first one at or above the count ends the search.
                break;
            }
            indices.push_back(index);
        }
        return indices;
    }
    // The count is at most the object's field count here, which bounds this allocation. Some of
    // the indices may still lack a field; the callers skip those when RestoreField returns false.
    indices.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        indices.push_back(i);
    }
    return indices;
}

const std::vector<std::uint64_t>& Memento::GetExistingElementIndices(const std::string& id) const
{
    // Built in one pass for all containers of the object, then reused until SetField adds a field.
    // A reference returned from here must not be held across a store.
    if (!m_elementIndices) {
        auto& byContainer = m_elementIndices.emplace();
        for (const auto& entry : m_object) {
            std::string_view container;
            std::uint64_t index = 0;
            if (SplitElementId(entry.first, container, index)) {
                // The view points into the field's id, so the map gets a string of its own as the
                // key.
                byContainer[std::string(container)].push_back(index);
            }
        }
        for (auto& entry : byContainer) {
            // The object's fields need not come in index order, and GetElementIndices stops at the
            // first index that is too large.
            std::sort(entry.second.begin(), entry.second.end());
        }
    }
    // An id without elements gets this shared empty list, since the function returns a reference.
    static const std::vector<std::uint64_t> none;
    const auto it = m_elementIndices->find(id);
    return it != m_elementIndices->end() ? it->second : none;
}

// --- Storing -------------------------------------------------------------------

void Memento::SetField(const std::string& id, SnapshotField::Type type, const void* data, std::uint64_t size)
{
    // As long as the fields match the earlier state, nothing is added to the object. At the first
    // difference Diverge is called, and the current field then goes on to be added below like any
    // other.
    if (m_comparison != nullptr && !m_comparison->IsDiverged()) {
        if (m_comparison->Match(id, type, data, size)) {
            return;
        }
        m_comparison->Diverge(m_snapshot, m_object);
    }
    // The filter's bit of an id, from all its bytes eight at a time: every
    // field of every object a commit stores passes here, and elements of one
    // container differ in their digits alone.
    constexpr unsigned bitCountLog2 = 10;
    // Sixteen words of 64 bits make 1024 bits, exactly what a 10-bit number can address. Changing
    // one size without the other would leave bits unused or index past the array.
    static_assert(std::tuple_size_v<decltype(m_storedIdBits)> * 64 == std::size_t {1} << bitCountLog2);
    const auto bitOf = [](std::string_view fieldId) noexcept {
        const std::size_t size = fieldId.size();
        // The length goes into the hash because the last word is padded with zeros, which would
        // otherwise make an id look the same as one with zero bytes at its end.
        std::uint64_t hash = size * 0x9E3779B97F4A7C15ULL;
        for (std::size_t at = 0; at < size; at += 8) {
            std::uint64_t word = 0;
            // Copies what is left, up to eight bytes: an id of 11 bytes is read as 8 and then 3.
            // memcpy also avoids any demand on the alignment of the text.
            std::memcpy(&word, fieldId.data() + at, std::min<std::size_t>(8, size - at));
            hash = (hash ^ word) * 0xff51afd7ed558ccdULL;
            hash ^= hash >> 32;
        }
        // Keeps the top ten bits, a number from 0 to 1023.
        return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ULL) >> (64 - bitCountLog2));
    };
    if (m_storedIdCount != m_object.GetFieldCount()) {
        // Fields came otherwise (a comparison's divergence): their ids too.
        m_storedElements.clear();
        // The filter is rebuilt from the fields the object now holds, so bits of an earlier state
        // must go first. The loop covers all fields, elements of reference containers included.
        m_storedIdBits.fill(0);
        for (const auto& entry : m_object) {
            const std::size_t bit = bitOf(entry.first);
            m_storedIdBits[bit / 64] |= std::uint64_t {1} << (bit % 64);
        }
    }
    const std::size_t bit = bitOf(id);
    std::uint64_t& word = m_storedIdBits[bit / 64];
    // Bit 130, for example, is bit 2 of word 2.
    const std::uint64_t mask = std::uint64_t {1} << (bit % 64);
    // A set bit is no proof that the field exists, since different ids can share one. MayHoldField
    // then tries to rule the id out, and AddField is left for the cases where it cannot.
    if ((word & mask) != 0 && MayHoldField(id)) {
        m_snapshot.AddField(m_object, id, type, size, data);
    } else {
        m_snapshot.AddNewField(m_object, id, type, size, data);
    }
    // The bit and the count are updated after the field is added. With the count in step, the next
    // call finds the filter current and does not rebuild it.
    word |= mask;
    m_storedIdCount = m_object.GetFieldCount();
    // The cached element indices may lack the field just added, so they are built again on the
    // next read.
    m_elementIndices.reset();
}

bool Memento::MayHoldField(const std::string& id) const
{
    // Without recorded runs of elements there is nothing to skip, so the question is left to the
    // object's own search. True means "may", so it is the answer whenever the id cannot be ruled
    // out cheaply.
    if (m_storedElements.empty()) {
        return true;
    }
    // Beyond this many other fields, the object's own search is cheaper.
    constexpr std::size_t maxWalkedFields = 64;
    const std::size_t fieldCount = m_object.GetFieldCount();
    std::size_t elements = 0;
    for (const StoredElements& stored : m_storedElements) {
        elements += stored.count;
    }
    // With 5000 fields of which 4950 are recorded elements, 50 remain and are walked. With 65 or
    // more remaining, the walk is given up.
    if (fieldCount - elements > maxWalkedFields) {
        return true;
    }
    // The element of that id stands at the place of its index.
    std::string_view container;
    std::uint64_t index = 0;
    if (SplitElementId(id, container, index)) {
        for (const StoredElements& stored : m_storedElements) {
            // A run starting at place 20 has its container at place 19 and its element 7 at place
            // 27, so an element is checked by two lookups instead of a walk.
            if (index < stored.count && m_object.GetFieldAt(stored.first - 1).GetId() == container
                && m_object.GetFieldAt(stored.first + static_cast<std::size_t>(index)).GetId() == id) {
                return true;
            }
        }
    }
    // The short key is compared before the full id, which spares most of the string comparisons in
    // the walk.
    const std::uint16_t key = SnapshotField::MakeIdKey(id);
    std::size_t place = 0;
    // The position lives outside the lambda and carries over between calls, so each call goes on
    // where the last one stopped or where the loop below has moved it.
    const auto holdsBetween = [&](std::size_t end) {
        for (; place < end; ++place) {
            const SnapshotField& field = m_object.GetFieldAt(place);
            if (field.GetIdKey() == key && field.GetId() == id) {
                return true;
            }
        }
        return false;
    };
    // The elements were stored one container after another.
    for (const StoredElements& stored : m_storedElements) {
        if (holdsBetween(stored.first)) {
            return true;
        }
        // Jumps over the run. With one run of 100 elements at place 3, places 0 to 2 are checked,
        // then those from 103 on. This needs the runs in ascending order of place.
        place = stored.first + stored.count;
    }
    return holdsBetween(fieldCount);
}

void Memento::StoreContainer(const std::string& id, std::uint64_t count)
{
    SetField(id, SnapshotField::FT_CONTAINER, nullptr, count);
}

void Memento::StoreField(const std::string& id)
{
    SetField(id, SnapshotField::FT_NULL, nullptr, 0);
}

void Memento::StoreField(const std::string& id, const std::string& value)
{
    // The length is passed on explicitly, so zero bytes inside the text do not end it.
    SetField(id, SnapshotField::FT_STRING, value.data(), value.size());
}

void Memento::StoreField(const std::string& id, const std::vector<std::uint8_t>& value)
{
    SetField(id, SnapshotField::FT_BINARY, value.data(), value.size());
}

void Memento::StoreField(const std::string& id, const boost::uuids::uuid& value)
{
    SetField(id, SnapshotField::FT_UUID, value.data, sizeof(value.data));
}

void Memento::StoreField(const std::string& id, const Color& value)
{
    const std::uint32_t number = value.GetValue();
    SetField(id, SnapshotField::FT_COLOR, &number, sizeof(number));
}

void Memento::StoreField(const std::string& id, const boost::posix_time::ptime& value)
{
    // RestoreField turns these ticks back with PtimeFromTicks. The two conversions must use the
    // same origin and unit, or stored dates would shift.
    const std::int64_t ticks = ToTicks(value);
    SetField(id, SnapshotField::FT_DATE, &ticks, sizeof(ticks));
}

void Memento::StoreField(const std::string& id, const boost::posix_time::time_duration& value)
{
    const std::int64_t ticks = ToTicks(value);
    SetField(id, SnapshotField::FT_DURATION, &ticks, sizeof(ticks));
}

void Memento::StoreField(const std::string& id, const std::any& value)
{
    if (!value.has_value()) {
        StoreField(id);
        return;
    }
    // Lists are taken out before the visit because they need a container field and one field per
    // element. The elements come back through this same overload, so lists may nest, and an empty
    // element becomes a null field.
    if (const auto* elements = std::any_cast<std::vector<std::any>>(&value)) {
        StoreContainer(id, elements->size());
        for (std::size_t i = 0; i < elements->size(); ++i) {
            StoreField(MakeIndexedFieldId(id, i), (*elements)[i]);
        }
        return;
    }
    // The generic lambda picks the StoreField overload for the content's own type, so the field
    // looks the same as if the value had been stored without the any. For an unknown type nothing
    // is written.
    const bool known = VisitFieldValue(value, [this, &id](const auto& content) { StoreField(id, content); });
    if (!known) {
        HL_ASSERT(false);
    }
}

void Memento::StoreField(const std::string& id, const date::Date& value)
{
    // Set checks that the operation is STORE, then the time is written as an ordinary date field,
    // which the reader takes back as a ptime.
    Set(id, value.GetTime());
}

void Memento::StoreField(const std::string& id, const date::TimeDuration& value)
{
    Set(id, value.GetDuration());
}

void Memento::StoreField(const std::string& id, const geometry::Point& value)
{
    // The pair becomes a container of two with the coordinates as X[0] and X[1], the layout that
    // the reader expects.
    Set(id, value.ToPair());
}

void Memento::StoreField(const std::string& id, const std::monostate&)
{
    // The value carries no information, but a field must exist so that a restore can tell a stored
    // empty value from an absent one.
    StoreStoredNumber(id, false);
}

} // namespace hl::serialization
