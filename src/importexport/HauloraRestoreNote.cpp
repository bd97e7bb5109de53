// Notes and fonts of Haulora projects: a note becomes one text box per view
// it was shown in, with its text as HTML in the note's font, and optionally
// a task of the "Notes" group; a font record becomes font properties.

#include "importexport/HauloraInputArchive.h"

#include "domain/Location.h"
#include "domain/Project.h"
#include "domain/Task.h"
#include "presentation/Filter.h"
#include "presentation/GanttViewSettings.h"
#include "presentation/MapViewSettings.h"
#include "presentation/MassHaulViewSettings.h"
#include "presentation/Settings.h"
#include "presentation/TextBox.h"
#include "presentation/TimeLocationViewSettings.h"
#include "serialization/Memento.h"
#include "serialization/ObjectFactory.h"
#include "serialization/SnapshotObject.h"
#include "utils/Exception.h"

#include <cstdio>
#include <map>

namespace hl::importexport {

namespace {

HauloraFontValues ReadFontValues(const serialization::Memento& font)
{
    HauloraFontValues result;
    result.family = font.Get<std::string>("205");
    result.size = font.Get<int>("200");
    result.bold = font.Get<bool>("201");
    result.italic = font.Get<bool>("202");
    result.underline = font.Get<bool>("203");
    result.strikeout = font.Get<bool>("204");
    result.color = font.Get<unsigned int>("206");
    return result;
}

std::string MakeNoteStyle(const HauloraFontValues& font)
{
    // The style ends up inside a quoted attribute, so the family name is escaped: a quote in it
    // would otherwise end the attribute early.
    std::string style = "font-family: " + HauloraInputArchive::ToHtml(font.family) + ";";
    style += "font-size: " + std::to_string(font.size) + "pt;";
    style += "color: " + HauloraInputArchive::ToHtmlColor(font.color) + ";";
    if (font.bold) {
        style += "font-weight: bold;";
    }
    if (font.italic) {
        style += "font-style: italic;";
    }
    if (font.underline) {
        style += "text-decoration: underline;";
    }
    if (font.strikeout) {
        style += "text-decoration: line-through;";
    }
    return style;
}

// Only these links become anchors; others stay plain text.
bool IsNoteLinkSafe(const std::string& link)
{
    std::string lower;
    for (const char c : link.substr(0, 7)) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lower.starts_with("http://") || lower.starts_with("https:") || lower.starts_with("mailto:");
}

// Puts the text and, after two line breaks, the link into one span with the font's style. The
// prefix is tested on the raw link, while the escaped form is what gets written, both as the
// target and as the visible text.
std::string MakeNoteHtml(const std::string& text, const std::string& link, const HauloraFontValues& font)
{
    std::string html = "<span style=\"" + MakeNoteStyle(font) + "\">" + HauloraInputArchive::ToHtml(text);
    if (!link.empty()) {
        const std::string escaped = HauloraInputArchive::ToHtml(link);
        html += "<br/><br/>";
        if (IsNoteLinkSafe(link)) {
            html += "<a href=\"" + escaped + "\">" + escaped + "</a>";
        } else {
            html += escaped;
        }
    }
    html += "</span>";
    return html;
}

// Where a placement of a view kind puts its text box.
struct HauloraNotePlacement {
    presentation::ViewSettings* view = nullptr;
    double x = 0;
    double y = 0;
};

} // namespace

// Red is the lowest byte of the archived colour and blue the third, the reverse of the HTML order:
// 0x0000FF becomes "#ff0000". The top byte is ignored.
std::string HauloraInputArchive::ToHtmlColor(std::uint32_t color)
{
    // Exactly enough for the hash sign, six digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color & 0xFFu, (color >> 8) & 0xFFu, (color >> 16) & 0xFFu);
    return text;
}

// Escapes byte by byte. Carriage returns are dropped, so a "\r\n" pair gives one line break and
// not two. The bytes of multi-byte UTF-8 characters match none of the cases and pass through
// unchanged.
std::string HauloraInputArchive::ToHtml(const std::string& text)
{
    std::string html;
    html.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\n': html += "<br/>"; break;
        case '\r': break;
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        case '\'': html += "&apos;"; break;
        default: html += c; break;
        }
    }
    return html;
}

// Fonts are kept by id, so styles that share one read its record only once.
const HauloraFontValues& HauloraInputArchive::ReadFont(const boost::uuids::uuid& fontId)
{
    if (const auto found = m_fonts.find(fontId); found != m_fonts.end()) {
        return found->second;
    }
    // Read before it is kept: a record that fails to read fails again.
    HauloraFontValues font = ReadFontValues(*MakeMemento(fontId));
    return m_fonts.emplace(fontId, std::move(font)).first->second;
}

void HauloraInputArchive::RestoreFont(domain::Object& object, const HauloraFontValues& values)
{
    // An empty family name leaves the object's family as it was; the other font properties are
    // written in any case.
    if (!values.family.empty()) {
        object.SetProperty<std::string>("fontFamily", values.family);
    }
    object.SetProperty<int>("fontSize", values.size);
    object.SetProperty<bool>("fontBold", values.bold);
    object.SetProperty<bool>("fontItalic", values.italic);
    object.SetProperty<bool>("fontUnderline", values.underline);
    object.SetProperty<bool>("fontStrikeout", values.strikeout);
    object.SetProperty<serialization::Color>("fontColor", ToColor(values.color));
}

// Finds what the note belongs to, builds its HTML once, and then creates a text box for each
// placement that is shown. The same HTML and box colour serve every view.
void HauloraInputArchive::RestoreNote(const serialization::Memento& memento)
{
    const auto text = memento.Get<std::string>("200");
    const auto link = memento.Get<std::string>("204");
    const bool asTask = memento.Get<bool>("205");
    const auto start = memento.Get<date::Date>("206");
    const auto finish = memento.Get<date::Date>("207");
    const auto belongsId = memento.Get<boost::uuids::uuid>("203");

    domain::Object* belongsTo = nullptr;
    // A nil id means the note belongs to nothing. Otherwise the class of the owner's record
    // decides how the owner is found, and a class not listed here throws.
    if (!belongsId.is_nil()) {
        const std::unique_ptr<serialization::Memento> owner = MakeMemento(belongsId);
        const boost::uuids::uuid& ownerClass = owner->GetSnapshotObject().GetClassId();
        if (ownerClass == MakeClassId(30) || ownerClass == MakeClassId(83)) {
            // For these classes the task is the one named in the owner's field 201, not the owner
            // itself; a location, by contrast, is found by the owner's own id.
            belongsTo = GetOrRestore<domain::Task>(*owner, "201");
        } else if (ownerClass == MakeClassId(23) || ownerClass == MakeClassId(148)) {
            belongsTo = GetOrRestore<domain::Location>(belongsId);
        } else if (ownerClass == MakeClassId(26) || ownerClass == MakeClassId(89)) {
            // An intersection: linked once it has been converted.
            belongsTo = GetObject(belongsId);
        } else {
            HL_THROW_MESSAGE("a note belongs to an object of a kind that holds no notes");
        }
    }

    const auto placements = memento.Get<std::map<int, boost::uuids::uuid>>("201");
    const std::unique_ptr<serialization::Memento> style = MakeReferencedMemento(memento, "202");
    const auto boxColor = style->Get<unsigned int>("200");
    const HauloraFontValues& font = ReadFont(style->Get<boost::uuids::uuid>("217"));
    const std::string html = MakeNoteHtml(text, link, font);

    for (const auto& [kind, placementId] : placements) {
        const std::unique_ptr<serialization::Memento> placement = MakeMemento(placementId);
        // This flag belongs to the placement: a note can be hidden in one view and still get its
        // text box in another.
        if (!placement->Get<bool>("204")) {
            continue;
        }
        const double x = placement->Get<double>("200");
        const double y = placement->Get<double>("201");
        HauloraNotePlacement where;
        switch (kind) {
        // Each view has its own scale. Here 0 to 1000 maps to 0 to 1 across and to -1 to 1 in y,
        // so x = 250 and y = 750 become 0.25 and 0.5. The Gantt view scales x alone, and the map
        // takes both values as archived.
        case 0: where = {m_settings->massHaulViewSettings(), x / 1000, y / 1000 * 2 - 1}; break;
        case 1: where = {m_settings->ganttViewSettings(), x / 1000, y}; break;
        case 2: where = {m_settings->timeLocationViewSettings(), x / 1000, y / 1000}; break;
        case 4: where = {m_settings->mapViewSettings(), x, y}; break;
        default: continue; // a view this program does not have
        }
        auto* textBox = serialization::Create<presentation::TextBox>(html, where.x, where.y, -1, -1, *where.view);
        // A note may yield several text boxes, but its id can go to one of them only. The map's
        // box takes it and the restored base data; the others keep the identity they were created
        // with.
        if (kind == 4) {
            textBox->SetObjectId(memento.GetSnapshotObject().GetObjectId());
            RestoreObject(memento);
        }
        // The name is set after RestoreObject so that it is the one that stays. It is the escaped
        // text without the font's span, and the task below copies it.
        textBox->SetName(ToHtml(text));
        textBox->SetProperty("color", ToColor(boxColor));
        // Being a task takes precedence: the box is then linked to its new task and belongsTo is
        // not used. Each text box gets a task of its own, so a task note shown in two views makes
        // two.
        if (asTask) {
            auto* task = serialization::Create<domain::Task>(*m_notesGroup);
            task->SetName(textBox->GetName());
            task->SetProperty("startTime", start);
            task->SetProperty("finishTime", finish);
            textBox->SetProperty("link", static_cast<domain::Object*>(task));
            // The filter is created with the first note task and shared by all later ones, since
            // the pointer is kept in a member between calls.
            if (m_notesFilter == nullptr) {
                m_notesFilter = serialization::Create<presentation::Filter>(static_cast<domain::Object*>(m_settings));
                m_notesFilter->SetName("Notes");
                if (where.view == m_settings->mapViewSettings()) {
                    m_settings->mapViewSettings()->SetActiveFilter(m_notesFilter);
                }
            }
        } else if (belongsTo != nullptr) {
            textBox->SetProperty("link", belongsTo);
        }
    }
}

} // namespace hl::importexport
