#pragma once

// How the gui names, colours, labels and creates objects: new objects in the
// context of a selection, names by templates with bracketed placeholders,
// display colours, pens and fonts, labels and tool tips, per-user settings of
// an object, and locking or hiding an object in one view.

#include "gui/framework/ObjectSet.h"

#include "domain/TaskStatus.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <boost/uuid/uuid.hpp>

#include <string>
#include <utility>

namespace hl::domain {
class Object;
class Task;
} // namespace hl::domain

namespace hl::gui {

class View;

// A new object of the class, placed by the context (the selection): its
// location, task, material and resources. Runs inside an open transaction;
// fails "GetProject()" without a project and "false" for a class it cannot
// make.
domain::Object* CreateObjectFromClassId(const boost::uuids::uuid& classId, const ObjectSet& context);

QString GetDefaultNameTemplate(const domain::Object& object);
// "(None)" for the project's null objects, else the template expanded for
// the object.
QString GetObjectLabel(const domain::Object& object, const QString& nameTemplate);
// The name, followed by " 📝" when the object has a comment.
QString MakeObjectName(const domain::Object& object);
// The material's name, or the task class's name for the null material.
QString MakeTaskMaterialName(const domain::Task& task);

QColor GetObjectColor(const domain::Object& object, double alpha, bool byState);
QBrush MakeObjectBrush(const domain::Object& object, double alpha);
QPen MakeObjectPen(const domain::Object& object, double alpha);
// MakeObjectPen and MakeObjectBrush of the object at once, the colour
// looked up once.
std::pair<QPen, QBrush> MakeObjectPenAndBrush(const domain::Object& object, double penAlpha, double brushAlpha);
QFont MakeObjectFont(const domain::Object& object);
// The font, sharing its data with an equal one made shortly before: most
// labels of a plan have one of a few fonts.
QFont ShareFont(QFont font);
QColor GetObjectFontColor(const domain::Object& object);
// The object's label in the view: its per-view label template ("[name]" by
// default) expanded for the object and the view.
QString MakeObjectLabel(const domain::Object& object, const View& view);
// The same with the view's key of the label template, for callers that
// label many objects.
QString MakeObjectLabel(const domain::Object& object, const View& view, const std::string& labelKey);
// The key MakeObjectLabel reads the label template of the view from.
std::string MakeObjectLabelKey(const View& view);
// A rich-text tool tip: the title (or the name), the properties' display
// names and values, and the comment; every text taken from the object is
// escaped.
QString MakeToolTip(const domain::Object& object, const QStringList& propertyNames, const QString& title);

QVariant ReadObjectSetting(const domain::Object& object, const QString& name, const QVariant& defaultValue);
void WriteObjectSetting(const domain::Object& object, const QString& name, const QVariant& value);

bool GetObjectLocked(const View& view, const domain::Object& object);
bool GetObjectVisible(const View& view, const domain::Object& object);
void SetObjectLocked(const View& view, domain::Object& object, bool locked);
void SetObjectVisible(const View& view, domain::Object& object, bool visible);

QString GetStateColorProperty(domain::TaskStatus status);

// The display name of a property path: the registered display names of its
// parts joined with " > ", a user-defined name without its "custom/" prefix,
// and empty when a part is not registered.
QString GetPropertyDisplayName(const QString& name);

} // namespace hl::gui
