#pragma once

#include <QString>

namespace hl::serialization {
class Property;
}

namespace hl::gui {

// The developer's reference workbook of the properties of the main classes:
// one sheet whose first row reads "Object type", "Category", "Property
// name", "Type", "Option", "Explanation", then from the third row each
// class, its categories and its properties with their type words.

// Asks for the file ("properties.xlsx" in the working directory proposed)
// and writes it; nothing without a name.
void MakePropertyFile();
// Writes the workbook; a file that cannot be written raises an Exception.
void WritePropertyFile(const QString& fileName);

// "options" for an enumeration, the singular name of the class a reference
// points to, else the word of the value type: "bool", "integer",
// "decimal number", "string", "date", "duration", "color" or "something".
QString GetPropertyTypeWord(const serialization::Property& property);

} // namespace hl::gui
