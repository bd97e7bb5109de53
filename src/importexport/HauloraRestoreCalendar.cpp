// Calendars of Haulora projects: the calendar block (work weeks, exceptions
// and the hours of a work day, week, month and year) becomes the generators
// and hours of a calendar of the project.

#include "importexport/HauloraInputArchive.h"

#include "date/ExceptionGenerator.h"
#include "date/WorkWeekGenerator.h"
#include "domain/Calendar.h"
#include "serialization/Memento.h"
#include "serialization/SnapshotObject.h"
#include "utils/Exception.h"

#include <boost/endian/conversion.hpp>

#include <cstring>
#include <limits>

namespace hl::importexport {

namespace {

// Decodes one packed byte block in a single forward pass. RestoreCalendar checks the format
// number, then reads a tag per generator and passes the block to the reader for that kind. The
// readers share the block's position, so each must consume exactly its own fields, in order, or
// everything after them is misread. Every read goes through Take, which moves the position and
// stops at the end of the bytes. The four hour values follow the last generator.
constexpr std::int32_t HauloraCalendarFormat = 14;

// The calendar block, read front to back: big-endian 32-bit integers and
// little-endian 64-bit values side by side. Reading past its end fails "eof".
class HauloraCalendarBlock {
public:
    // Keeps a reference, not a copy: the vector must outlive the block and stay unchanged while it
    // is read.
    explicit HauloraCalendarBlock(const std::vector<std::uint8_t>& bytes)
        : m_bytes(bytes)
    {
    }

    std::int32_t BigInt32() { return boost::endian::load_big_s32(Take(4)); }
    std::int64_t LittleInt64() { return boost::endian::load_little_s64(Take(8)); }
    double LittleDouble()
    {
        // The bytes are put in host order as an integer first and only then copied into the
        // double, so the result does not depend on the machine's byte order.
        const std::uint64_t bits = boost::endian::load_little_u64(Take(8));
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // A count of big-endian 32-bit values whose low 16 bits are UTF-16 code
    // units, as UTF-8; a count of 0 or below is an empty text.
    std::string Text()
    {
        const std::int32_t count = BigInt32();
        if (count <= 0) {
            return {};
        }
        // Checked before the reserve below, so a damaged count fails here instead of asking for a
        // huge allocation.
        CheckCount(static_cast<std::uint64_t>(count), 4);
        std::u16string units;
        units.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            units.push_back(static_cast<char16_t>(BigInt32() & 0xFFFF));
        }
        return ToUtf8(units);
    }

    // Seconds since 1970 within the time model's range.
    date::Date DateValue()
    {
        // Values outside the range are clamped, not refused: a start far in the past becomes
        // Date::Min() and an open end becomes Date::Max().
        const std::int64_t seconds = LittleInt64();
        if (seconds <= date::Date::Min().GetAbsoluteSeconds()) {
            return date::Date::Min();
        }
        if (seconds >= date::Date::Max().GetAbsoluteSeconds()) {
            return date::Date::Max();
        }
        return date::Date::FromAbsoluteSeconds(seconds);
    }

    // The number of entries of size bytes each that follow; fails "eof"
    // when the block cannot hold them.
    std::uint64_t Count64(std::uint64_t size)
    {
        // A negative count is treated as 0, which also keeps the cast to unsigned below from
        // turning it into a huge number.
        const std::int64_t count = LittleInt64();
        if (count <= 0) {
            return 0;
        }
        CheckCount(static_cast<std::uint64_t>(count), size);
        return static_cast<std::uint64_t>(count);
    }

private:
    const std::uint8_t* Take(std::size_t size)
    {
        // m_position never passes the size, so the subtraction cannot wrap; adding size to the
        // position instead could overflow.
        if (m_bytes.size() - m_position < size) {
            HL_THROW_MESSAGE("the archive is cut short");
        }
        const std::uint8_t* at = m_bytes.data() + m_position;
        m_position += size;
        return at;
    }

    // Divides rather than multiplies, because count * size could wrap for a large count. With 20
    // bytes left and entries of 8, 20 / 8 gives 2, so a count of 3 fails. size must not be 0.
    void CheckCount(std::uint64_t count, std::uint64_t size) const
    {
        if (count > (m_bytes.size() - m_position) / size) {
            HL_THROW_MESSAGE("the archive is cut short");
        }
    }

    static std::string ToUtf8(const std::u16string& units)
    {
        std::string text;
        text.reserve(units.size());
        for (std::size_t i = 0; i < units.size(); ++i) {
            char32_t code = units[i];
            if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00
                && units[i + 1] <= 0xDFFF) {
                // Joins a high and a low surrogate into one code point: D83D DE00 gives 0x10000 +
                // 0xF400 + 0x200 = 0x1F600, written below as F0 9F 98 80. The extra ++i steps over
                // the low half.
                code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
                ++i;
            } else if (code >= 0xD800 && code <= 0xDFFF) {
                code = 0xFFFD; // a lone surrogate
            }
            if (code < 0x80) {
                text += static_cast<char>(code);
            } else if (code < 0x800) {
                text += static_cast<char>(0xC0 | (code >> 6));
                text += static_cast<char>(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                text += static_cast<char>(0xE0 | (code >> 12));
                text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                text += static_cast<char>(0xF0 | (code >> 18));
                text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (code & 0x3F));
            }
        }
        return text;
    }

    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_position = 0;
};

// Checks the range before the cast; callers use it only for rules that need a week day, so other
// rules may carry any value there.
date::WeekDay ToCalendarWeekDay(std::int32_t value)
{
    if (value < 0 || value >= date::WEEKDAY_MAX) {
        HL_THROW_MESSAGE("calendar exception: week day " + std::to_string(value) + " is out of range");
    }
    return static_cast<date::WeekDay>(value);
}

std::unique_ptr<date::Generator> ReadHauloraWorkWeek(HauloraCalendarBlock& block)
{
    auto week = std::make_unique<date::WorkWeekGenerator>();
    week->SetName(block.Text());
    week->SetBegin(block.DateValue());
    week->SetEnd(block.DateValue());
    // The block has a span count for every week day, so a day without work still takes the 8 bytes
    // of its zero count.
    for (int day = 0; day < date::WEEKDAY_MAX; ++day) {
        const std::uint64_t spans = block.Count64(8);
        for (std::uint64_t i = 0; i < spans; ++i) {
            // Start and end go into locals because C++ does not fix the order in which call
            // arguments are evaluated; reading them inside the call could swap them.
            const std::int32_t start = block.BigInt32();
            const std::int32_t end = block.BigInt32();
            week->AddWorkTimeSpan(static_cast<date::WeekDay>(day), start, end);
        }
    }
    return week;
}

std::unique_ptr<date::Generator> ReadHauloraException(HauloraCalendarBlock& block)
{
    auto exception = std::make_unique<date::ExceptionGenerator>();
    exception->SetName(block.Text());
    exception->SetBegin(block.DateValue());
    exception->SetEnd(block.DateValue());
    // Stored ahead of the spans but applied only once the rule is set; -1 means that no repeat
    // count is set.
    const std::int32_t repeatCount = block.BigInt32();
    const std::uint64_t spans = block.Count64(8);
    for (std::uint64_t i = 0; i < spans; ++i) {
        const std::int32_t start = block.BigInt32();
        const std::int32_t end = block.BigInt32();
        exception->AddWorkTimeSpan(start, end);
    }
    // From here to weekDay every rule field is read whatever the repeat type, since the block
    // stores them all; skipping the unused ones would leave the position short of the next
    // generator.
    const std::int32_t repeatType = block.BigInt32();
    const std::int32_t step = block.BigInt32();
    date::ExceptionGenerator::WeekDays weekDays {};
    for (bool& flag : weekDays) {
        flag = block.BigInt32() != 0;
    }
    // Only the low 8 bits count as the month: 0x0103 gives 3.
    const auto month = static_cast<date::Month>(block.BigInt32() & 0xFF);
    const std::int32_t day = block.BigInt32();
    const std::int32_t ordinal = block.BigInt32();
    const std::int32_t weekDay = block.BigInt32();
    switch (repeatType) {
    case 0: exception->SetDaily(step); break;
    case 1: exception->SetWeekly(step, weekDays); break;
    case 2: exception->SetMonthly(step, day); break;
    // Types 3 and 5 pick a day by ordinal and week day, while 2 and 4 use the day number, so only
    // 3 and 5 can fail on a bad week day.
    case 3: exception->SetMonthly(step, ordinal, ToCalendarWeekDay(weekDay)); break;
    case 4: exception->SetYearly(month, day); break;
    case 5: exception->SetYearly(month, ordinal, ToCalendarWeekDay(weekDay)); break;
    default: break; // the daily rule a new exception has
    }
    if (repeatCount != -1) {
        exception->SetRepeatCount(repeatCount);
    }
    return exception;
}

} // namespace

void HauloraInputArchive::RestoreCalendar(const serialization::Memento& memento)
{
    domain::Calendar* calendar = GetOrRestore<domain::Calendar>(memento.GetSnapshotObject().GetObjectId());
    // Leaves the calendar with the block's generators only, whatever it held before.
    calendar->ClearGenerators();
    const auto bytes = memento.Get<std::vector<std::uint8_t>>("100*");
    HauloraCalendarBlock block(bytes);
    if (block.BigInt32() != HauloraCalendarFormat) {
        HL_THROW_MESSAGE("invalid file format");
    }
    // Not checked against the bytes left, as generators vary in length; a count too large ends
    // with a failed read, and 0 or below adds none.
    const std::int32_t generators = block.BigInt32();
    for (std::int32_t i = 0; i < generators; ++i) {
        switch (block.BigInt32()) {
        case 1: calendar->InsertGenerator(ReadHauloraWorkWeek(block), -1); break;
        case 2: calendar->InsertGenerator(ReadHauloraException(block), -1); break;
        default: HL_THROW_MESSAGE("invalid file format"); // no known length to pass over
        }
    }
    // One statement per value keeps the reads in block order. ApplyWorkDayDelays later uses a
    // calendar's hours per work day to turn day counts into durations.
    calendar->SetProperty("hoursPerWorkDay", block.LittleDouble());
    calendar->SetProperty("hoursPerWorkWeek", block.LittleDouble());
    calendar->SetProperty("hoursPerWorkMonth", block.LittleDouble());
    calendar->SetProperty("hoursPerWorkYear", block.LittleDouble());
}

} // namespace hl::importexport
