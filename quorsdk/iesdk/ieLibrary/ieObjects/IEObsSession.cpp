/*
 * Implements the two kinds of observation session and the store that owns them. The base class
 * copies what both kinds share and refuses all data blocks; each kind overrides only the getter
 * and setter of its own block, so a call for the other kind ends in the base version, which
 * reports it. The store keeps the sessions in a vector sorted by id and a second index by session
 * text that points into it. Both places are chosen once, in AddSession, so id and surveyor
 * information must be set before that call.
 */
#include "ieObjects/IEObsSession.h"

#include "ieObjects/IEDataCloner.h"
#include "ieObjects/IEIndexedValues.h"

#include "jovsys/jov_logging.h"
#include "jovtext/jov_compare.h"

#include <algorithm>

namespace jov::ie {

namespace {

// The place the reports of a data block of the wrong kind name; the reader
// of the SDK log knows them by these lines.
constexpr const char* IEObsSessionSource = "quorsdk\\iesdk\\ieLibrary\\ieObjects\\IEObsSession";
// Each refusal passes its own constant, so a report tells which of the four calls was made. As
// literals they stay the same when the code around them moves.
constexpr int GetTsDataLine = 137;
constexpr int GetGnssDataLine = 142;
constexpr int SetTsDataLine = 147;
constexpr int SetGnssDataLine = 152;

// Equal ids give false, as the strict ordering of std::lower_bound requires.
bool SortsBelow(const jov_text::CJovStringW& a, const jov_text::CJovStringW& b)
{
    return jov_text::CompareNatural(a.GetLength(), a.GetString(), b.GetLength(), b.GetString()) < 0;
}

// The record held copied into `out`; false when there is none.
template <class T>
bool CopyHeld(const std::unique_ptr<T>& held, T& out)
{
    if (!held)
        return false;
    // For a GNSS block this runs its operator=, so a held block without a record also empties
    // `out`, and the answer is still true.
    out = *held;
    return true;
}

} // namespace

// A deep copy: the two blocks never share a record. The copy constructor relies on this as well,
// starting from an empty block.
IDexGnssObsSessionDataInterface& IDexGnssObsSessionDataInterface::operator=(const IDexGnssObsSessionDataInterface& other)
{
    if (this == &other)
        return *this;
    if (other.m_record)
        SetRecord(*other.m_record);
    else
        ClearRecord();
    return *this;
}

IDexGnssObsSessionDataInterface::~IDexGnssObsSessionDataInterface() = default;

IDexTsObsSessionDataInterface::~IDexTsObsSessionDataInterface() = default;

void IDexTsObsSessionDataInterface::SetValue(std::int64_t value)
{
    if (!m_value)
        m_value = std::make_unique<std::int64_t>(value);
    else
        *m_value = value;
}

IDexObsSessionInterface::~IDexObsSessionInterface() = default;

bool IDexObsSessionInterface::GetTsData(IDexTsObsSessionDataInterface&) const
{
    jov_logging::DbgChk(IEObsSessionSource, GetTsDataLine);
    return false;
}

bool IDexObsSessionInterface::SetTsData(const IDexTsObsSessionDataInterface&)
{
    jov_logging::DbgChk(IEObsSessionSource, SetTsDataLine);
    return false;
}

bool IDexObsSessionInterface::GetGnssData(IDexGnssObsSessionDataInterface&) const
{
    jov_logging::DbgChk(IEObsSessionSource, GetGnssDataLine);
    return false;
}

bool IDexObsSessionInterface::SetGnssData(const IDexGnssObsSessionDataInterface&)
{
    jov_logging::DbgChk(IEObsSessionSource, SetGnssDataLine);
    return false;
}

bool IDexObsSessionInterface::GetWeatherInfo(DexTSWeatherInfo& out) const
{
    return CopyHeld(m_weatherInfo, out);
}

bool IDexObsSessionInterface::GetSurveyorInfo(DexTSSurveyorInfo& out) const
{
    return CopyHeld(m_surveyorInfo, out);
}

void IDexObsSessionInterface::SetWeatherInfo(const DexTSWeatherInfo& info)
{
    AssignValueRecord(m_weatherInfo, info);
}

void IDexObsSessionInterface::SetSurveyorInfo(const DexTSSurveyorInfo& info)
{
    AssignValueRecord(m_surveyorInfo, info);
}

void IDexObsSessionInterface::CopyFrom(const IDexObsSessionInterface& other, DexDataCloner* cloner)
{
    SetId(other.GetId());
    int value = 0;
    // A total-station source gives -1 here; a total-station target refuses any value, and that
    // answer is ignored.
    if (other.GetSessionValue(value))
        SetSessionValue(value);
    if (other.m_weatherInfo)
        SetWeatherInfo(*other.m_weatherInfo);
    if (other.m_surveyorInfo)
        SetSurveyorInfo(*other.m_surveyorInfo);

    // The source's kind picks the getter, so reading never causes a report. If this session is of
    // the other kind, its setter reports and refuses the block, and the rest is still copied. A
    // source without a block or value leaves the one held here.
    if (other.GetSessionKind() == KindGnss) {
        IDexGnssObsSessionDataInterface block;
        if (other.GetGnssData(block))
            SetGnssData(block);
    } else if (other.GetSessionKind() == KindTotalStation) {
        IDexTsObsSessionDataInterface block;
        if (other.GetTsData(block))
            SetTsData(block);
    }

    // Without a cloner the pointers are taken as they are, so a null in the source clears the
    // equipment here; with one, a null leaves it alone.
    if (!cloner) {
        SetFirstEquipment(other.GetFirstEquipment());
        SetSecondEquipment(other.GetSecondEquipment());
        return;
    }
    if (auto* equipment = other.GetFirstEquipment())
        SetFirstEquipment(cloner->CloneRawDataEquipment(equipment));
    if (auto* equipment = other.GetSecondEquipment())
        SetSecondEquipment(cloner->CloneRawDataEquipment(equipment));
}

DexGnssObsSession::~DexGnssObsSession() = default;

std::unique_ptr<IDexObsSessionInterface> DexGnssObsSession::Clone() const
{
    auto copy = std::make_unique<DexGnssObsSession>();
    // The copy points to the same equipment objects, which sessions do not own.
    copy->CopyFrom(*this, nullptr);
    return copy;
}

bool DexGnssObsSession::SetSessionValue(int value)
{
    m_sessionValue = value;
    return true;
}

bool DexGnssObsSession::GetSessionValue(int& out) const
{
    out = m_sessionValue;
    return true;
}

bool DexGnssObsSession::GetGnssData(IDexGnssObsSessionDataInterface& out) const
{
    return CopyHeld(m_gnssData, out);
}

bool DexGnssObsSession::SetGnssData(const IDexGnssObsSessionDataInterface& in)
{
    AssignValueRecord(m_gnssData, in);
    // True whatever the block holds, unlike the total-station setter, which answers false for a
    // block without a value.
    return true;
}

DexTsObsSession::~DexTsObsSession() = default;

std::unique_ptr<IDexObsSessionInterface> DexTsObsSession::Clone() const
{
    auto copy = std::make_unique<DexTsObsSession>();
    copy->CopyFrom(*this, nullptr);
    return copy;
}

bool DexTsObsSession::SetSessionValue(int)
{
    return false;
}

bool DexTsObsSession::GetSessionValue(int& out) const
{
    out = -1;
    return true;
}

bool DexTsObsSession::GetTsData(IDexTsObsSessionDataInterface& out) const
{
    if (!m_tsData || !m_tsData->HasValue())
        return false;
    // Only the number is handed over, since this block type cannot be copied.
    out.SetValue(m_tsData->GetValue());
    return true;
}

bool DexTsObsSession::SetTsData(const IDexTsObsSessionDataInterface& in)
{
    if (!m_tsData)
        m_tsData = std::make_unique<IDexTsObsSessionDataInterface>();
    // A value set earlier stays when `in` has none.
    if (!in.HasValue())
        return false;
    m_tsData->SetValue(in.GetValue());
    return true;
}

DexObsSessionData::~DexObsSessionData() = default;

IDexObsSessionInterface* DexObsSessionData::AddSession(std::unique_ptr<IDexObsSessionInterface> session)
{
    if (!session)
        return nullptr;
    // Taken before the move, which leaves `session` empty. The pointer stays valid while the store
    // lives, because growing the vector moves the owning pointers and not the sessions.
    IDexObsSessionInterface* kept = session.get();
    // Finds the first session whose id does not sort below the new one: with ids 1 and 3 held,
    // another 3 goes to index 1, ahead of the older 3. The search relies on held ids not changing
    // in a way that breaks the order.
    const auto at = std::lower_bound(m_sessions.begin(), m_sessions.end(), kept->GetId(),
                                     [](const auto& held, const jov_text::CJovStringW& id) {
                                         return SortsBelow(held->GetId(), id);
                                     });
    m_sessions.insert(at, std::move(session));

    DexTSSurveyorInfo surveyor;
    // The text is copied into the index, so changing the surveyor information later does not
    // refile the session. A session without any can be reached by index only.
    if (kept->GetSurveyorInfo(surveyor))
        m_keyIndex.emplace(surveyor.Session, kept); // after the equal keys already there
    return kept;
}

IDexObsSessionInterface* DexObsSessionData::FindSession(int kind, const jov_text::CJovStringW& key) const
{
    // Sessions of both kinds may share a key; with a total-station session filed first and a GNSS
    // one second, asking for KindGnss skips the first and gives the second.
    const auto [first, last] = m_keyIndex.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (it->second->GetSessionKind() == kind)
            return it->second;
    return nullptr;
}

IDexObsSessionInterface* DexObsSessionData::GetSession(int index) const
{
    return GetOwnedAt(m_sessions, index);
}

} // namespace jov::ie
