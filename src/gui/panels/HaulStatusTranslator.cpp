/*
 * Maps the numeric result of a haul check to a translated text, held in one table shared by the
 * whole program.
 */
#include "gui/panels/HaulStatusTranslator.h"

namespace hl::gui {

HaulStatusTranslator& HaulStatusTranslator::GetInstance()
{
    // Made on the first call, when the texts are translated; a translator installed later does not
    // change them.
    static HaulStatusTranslator instance;
    return instance;
}

HaulStatusTranslator::HaulStatusTranslator()
{
    m_texts = {
        {0, tr("OK")},
        {1, tr("Task has no amount")},
        {2, tr("Task is a sum task")},
        {3, tr("Task amount is zero")},
        {4, tr("Task has no location")},
        {5, tr("Invalid mass usage")},
        {6, tr("Not suitable")},
        {7, tr("Blocked by task haul priority")},
        {8, tr("Task has no timing")},
        {9, tr("Task duration is zero")},
        {10, tr("No route")},
        {11, tr("Distance exceeds source task maximum haul distance")},
        {12, tr("Distance exceeds destination task maximum haul distance")},
        {13, tr("Distance exceeds project maximum haul distance")},
        {14, tr("Distance exceeds material maximum haul distance")},
        {15, tr("Haul has been manually blocked")},
    };
}

const QString& HaulStatusTranslator::GetText(int code) const
{
    // The method returns a reference, so the empty text must outlive the call. Code 10 gives "No
    // route", while 16 is not in the table and gives this one.
    static const QString empty;
    const auto found = m_texts.constFind(code);
    return found == m_texts.constEnd() ? empty : *found;
}

} // namespace hl::gui
