#pragma once

// Fills an open document's project with many plain objects, for tests and
// benchmarks that need a large file.

#include <QString>

namespace hl::gui {
class Document;
}

namespace hl::gui::test {

// Adds that many materials named "<prefix> <n>" in one step described
// "Add materials".
void AddMaterials(Document& document, int count, const QString& prefix = QStringLiteral("Material"));

// Adds that many materials whose comments hold bytes kilobytes of text that
// compresses poorly, in one step: a large file from few objects.
void AddBulkyMaterials(Document& document, int count, int kilobytes);

// Renames the project in one step described "Rename project".
void RenameProject(Document& document, const QString& name);

} // namespace hl::gui::test
