#pragma once

// The small mix-ins that most exchange records are made of: an id, a name, a
// state, a time stamp, an observation-session kind and the two equipment
// references of a session. Each is polymorphic so that a record can be
// handled through any of them.

#include "jovsys/jov_time.h"
#include "jovtext/JovString.h"

namespace jov::ie {

class DexRawDataEquipment;

class IDexIdInterface {
public:
    IDexIdInterface() = default;
    IDexIdInterface(const IDexIdInterface&) = default;
    IDexIdInterface& operator=(const IDexIdInterface&) = default;
    virtual ~IDexIdInterface();

    // The text shares the argument's buffer.
    virtual void SetId(const jov_text::CJovStringW& id) { m_id = id; }
    virtual const jov_text::CJovStringW& GetId() const { return m_id; }

private:
    jov_text::CJovStringW m_id;
};

class IDexNameInterface {
public:
    IDexNameInterface() = default;
    IDexNameInterface(const IDexNameInterface&) = default;
    IDexNameInterface& operator=(const IDexNameInterface&) = default;
    virtual ~IDexNameInterface();

    virtual void SetName(const jov_text::CJovStringW& name) { m_name = name; }
    virtual const jov_text::CJovStringW& GetName() const { return m_name; }

private:
    jov_text::CJovStringW m_name;
};

class IDexStateInterface {
public:
    static constexpr int StateDeleted = 0;
    static constexpr int StateExisting = 1;
    static constexpr int StateUndefined = 2;

    IDexStateInterface() = default;
    IDexStateInterface(const IDexStateInterface&) = default;
    IDexStateInterface& operator=(const IDexStateInterface&) = default;
    virtual ~IDexStateInterface();

    virtual void SetState(int state) { m_state = state; }
    virtual int GetState() const { return m_state; }

private:
    int m_state = StateUndefined;
};

// The record that carries it keeps the time stamp.
class IDexTimeInterface {
public:
    virtual ~IDexTimeInterface();
    virtual void SetTime(const CTime& time) = 0;
    virtual CTime GetTime() const = 0;

protected:
    IDexTimeInterface() = default;
    IDexTimeInterface(const IDexTimeInterface&) = default;
    IDexTimeInterface& operator=(const IDexTimeInterface&) = default;
};

class IDexObsSessionDataInterface {
public:
    virtual ~IDexObsSessionDataInterface();
    // 0 total station, 1 GNSS.
    virtual int GetSessionKind() const = 0;

protected:
    IDexObsSessionDataInterface() = default;
    IDexObsSessionDataInterface(const IDexObsSessionDataInterface&) = default;
    IDexObsSessionDataInterface& operator=(const IDexObsSessionDataInterface&) = default;
};

// The device and the controller a session was measured with; the document
// owns both records, the carrier only points at them.
class IDexEquipment {
public:
    virtual ~IDexEquipment();
    virtual void SetFirstEquipment(DexRawDataEquipment* equipment) = 0;
    virtual DexRawDataEquipment* GetFirstEquipment() const = 0;
    virtual void SetSecondEquipment(DexRawDataEquipment* equipment) = 0;
    virtual DexRawDataEquipment* GetSecondEquipment() const = 0;

protected:
    IDexEquipment() = default;
    IDexEquipment(const IDexEquipment&) = default;
    IDexEquipment& operator=(const IDexEquipment&) = default;
};

} // namespace jov::ie
