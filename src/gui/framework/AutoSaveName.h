#pragma once

// Names of the autosave copies: one per project file in the per-user
// "autosave" folder, named after the project's path so that the path can be
// read back from the copy's name alone.

#include <QString>
#include <QStringList>

namespace hl::gui {

// "autosave", the extension of every copy.
extern const char* const AUTOSAVE_EXTENSION;

// The per-user application data folder's "autosave" folder.
QString GetAutoSaveFolder();

// The copy of a project file: its path percent-encoded (every byte but
// letters, digits and "-._~") + ".autosave"; a project without a file has
// the bare ".autosave". A path whose encoded name would be too long for the
// file system gets a name made from a hash of the path instead, with the
// path kept in a note beside the copy (see WriteAutoSaveNote).
QString MakeAutoSaveName(const QString& projectFileName);

// The project path that the copy belongs to (empty for an unnamed project).
// Fails an invariant for a name without the extension.
QString DecodeAutoSaveName(const QString& autoSaveName);

// Writes the note that a hashed copy needs to find its project path back;
// nothing for other copies. False when the note could not be written.
bool WriteAutoSaveNote(const QString& autoSaveName, const QString& projectFileName);

// Removes a copy and its note.
void RemoveAutoSaveFile(const QString& autoSaveName);

// Every copy in the folder, hidden ones (the unnamed project's) included,
// sorted by name.
QStringList ListAutoSaveFiles(const QString& folder = GetAutoSaveFolder());

} // namespace hl::gui
