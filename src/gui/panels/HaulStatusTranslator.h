#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QString>

namespace hl::gui {

// The one table of the texts of haul check results: 0 when a haul is
// possible, else the code of its first problem. The texts are translated
// when the instance is made.
class HaulStatusTranslator {
    Q_DECLARE_TR_FUNCTIONS(hl::gui::HaulStatusTranslator)

public:
    static HaulStatusTranslator& GetInstance();

    // The text of the code; an unknown code gives an empty text.
    const QString& GetText(int code) const;

private:
    HaulStatusTranslator();

    QHash<int, QString> m_texts;
};

} // namespace hl::gui
