#pragma once

// A free-text note taken during an observation session, kept among the
// dataset's raw data. The name is the note's text.

#include "ieObjects/IEInterfaces.h"
#include "ieObjects/IETSRawData.h"

#include "jovsys/jov_time.h"

namespace jov::ie {

class DexDataCloner;
class IDexObsSessionInterface;

class DexRawNote : public IDexRawDataInterface, public IDexIdInterface {
public:
    DexRawNote() = default;
    DexRawNote(const DexRawNote&) = delete;
    DexRawNote& operator=(const DexRawNote&) = delete;
    ~DexRawNote() override;

    int GetRawDataKind() const override { return KindNote; }
    // The session the note belongs to; not owned.
    virtual void SetSession(IDexObsSessionInterface* session) { m_session = session; }
    virtual IDexObsSessionInterface* GetSession() const { return m_session; }
    void SetTime(const CTime& time) override { m_time = time; }
    CTime GetTime() const override { return m_time; }

    // Time, text and id. Without a cloner the copy shares the other note's
    // session; with one it takes the cloner's copy of it, and keeps its own
    // when the other note has none.
    void CopyFrom(const DexRawNote& other, DexDataCloner* cloner = nullptr);

private:
    CTime m_time;
    IDexObsSessionInterface* m_session = nullptr;
};

} // namespace jov::ie
