#pragma once

// Photographs attached to a plan object or a total-station record: each an
// external file in the document's data folder with the camera's direction
// and tilt. The carrying record owns one list of them or none.

#include "ieObjects/IEExternalDataFile.h"
#include "ieObjects/IEIndexedValues.h"

#include <memory>

namespace jov::ie {

class DexPhotoNote : public DexExternalDataFile {
public:
    // Values by index.
    static constexpr int Azimuth = 0;
    static constexpr int TiltX = 1;
    static constexpr int TiltY = 2;
    static constexpr int ValueCount = 3;

    DexPhotoNote() = default;
    DexPhotoNote(const DexPhotoNote&) = default;
    DexPhotoNote& operator=(const DexPhotoNote&) = default;
    ~DexPhotoNote() override;

    // An index outside 0..2 reads 0 and is not stored.
    double GetValue(int index) const;
    void SetValue(int index, double value);

private:
    double m_values[ValueCount] = {0.0, 0.0, 0.0};
};

class DexPhotoNotes {
public:
    DexPhotoNotes() = default;
    DexPhotoNotes(const DexPhotoNotes&) = delete;
    DexPhotoNotes& operator=(const DexPhotoNotes&) = delete;
    virtual ~DexPhotoNotes();

    // Appends and owns the note; false for none.
    bool AddPhotoNote(std::unique_ptr<DexPhotoNote> note) { return m_notes.Add(std::move(note)); }
    int GetPhotoNoteCount() const { return m_notes.GetCount(); }
    // Null out of range.
    DexPhotoNote* GetPhotoNote(int index) const { return m_notes.Get(index); }

    // An independent list with a copy of every note, in order.
    std::unique_ptr<DexPhotoNotes> Clone() const;

private:
    DexOwnedList<DexPhotoNote> m_notes;
};

} // namespace jov::ie
