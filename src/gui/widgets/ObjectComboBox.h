#pragma once

// An editable combo box that chooses one object of the open project among
// the objects of given classes, optionally with an entry for no object and
// entries that create a new object of a class on the spot.

#include "gui/widgets/OptionComboBox.h"

#include <boost/functional/hash.hpp>
#include <boost/uuid/uuid.hpp>

#include <functional>
#include <unordered_set>
#include <vector>

namespace hl::domain {
class Object;
class Project;
} // namespace hl::domain

namespace hl::gui {

class ObjectComboBox : public OptionComboBox {
    Q_OBJECT

public:
    enum Flag : int {
        ShowNone = 1,
        ShowNew = 2,
    };
    using ClassIds = std::unordered_set<boost::uuids::uuid, boost::hash<boost::uuids::uuid>>;
    using Filter = std::function<bool(const domain::Object&)>;
    // Visible objects of a project, in its own order, for several boxes
    // filled from one walk over it.
    using Candidates = std::vector<const domain::Object*>;

    ObjectComboBox(const boost::uuids::uuid& classId, int flags, Filter filter = {}, QWidget* parent = nullptr);
    ObjectComboBox(const ClassIds& classIds, int flags, Filter filter = {}, QWidget* parent = nullptr);
    // Filled from the candidates instead of the open project's objects.
    ObjectComboBox(const Candidates& candidates, const ClassIds& classIds, int flags, QWidget* parent = nullptr);

    // The class id of the common domain object stands for tasks and
    // locations.
    static ClassIds ExpandClassIds(ClassIds classIds);

    // Rebuilds the entries from the open project; none without one.
    void UpdateItems();
    // The same from candidates collected from the open project (of the
    // box's classes or more).
    void UpdateItems(const Candidates& candidates);
    // The visible objects of the project of any of the classes (expanded).
    static Candidates CollectCandidates(const domain::Project& project, const ClassIds& classIds);

    // Null for the none entry, a creation entry or no current entry.
    domain::Object* GetCurrentObject() const;
    // The object's entry, or the none entry (no entry without one) for a
    // null or unlisted object. Nothing without an open project.
    void SetCurrentObject(const domain::Object* object);

    // An empty text keeps the current one.
    void SetNoneText(const QString& text);
    const QString& GetNoneText() const { return m_noneText; }
    const ClassIds& GetClassIds() const { return m_classIds; }
    int GetFlags() const { return m_flags; }

    void showPopup() override;

Q_SIGNALS:
    void ObjectCreated();
    void SelectionChanged();

private:
    void OnCurrentIndexChanged(int index);
    // Creates an object of the class in one undo step, with the object
    // dialog; false when the user cancels it or it fails.
    bool CreateObject(const boost::uuids::uuid& classId);
    void SetCurrentIndexQuietly(int index);

    ClassIds m_classIds;
    bool m_updating = false;
    int m_flags = 0;
    QString m_noneText;
    Filter m_filter;
    // The entry chosen last, restored when a creation is cancelled.
    int m_previousIndex = -1;
    bool m_listWidthValid = false;
};

} // namespace hl::gui
