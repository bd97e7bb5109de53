#pragma once

// The road plan that ships as the program's template: a planner starts
// from it, and the README's picture and the first run show it.

class QString;

namespace hl::gui {

class Document;

// Builds the road plan into the new document: a work calendar with holidays,
// a road of two sections and an access road, cut, fill, topsoil and rock
// with quantities per station interval, crews and trucks, linked tasks, the
// hauls of a haul calculation, a baseline, a map picture placed by
// coordinates, a report, a chart and a mass curve.
void BuildRoadTemplate(Document& document);

// Builds the road plan into a new document and saves it to the file.
void WriteRoadTemplate(const QString& fileName);

} // namespace hl::gui
