#pragma once

// A named, typed value of a state object that the rest of the program reaches
// by name: editors read and set it, the history stores and restores it,
// observers follow its changed signal. Static properties are members of their
// owner (StaticProperty.h); dynamic ones are made by name at run time.

#include "signals/Signal.h"

#include <boost/uuid/uuid.hpp>

#include <any>
#include <iosfwd>
#include <string>
#include <typeinfo>

namespace hl::serialization {

class Memento;
class StateObject;

class Property {
public:
    using ChangedSignal = signals::Signal<void()>;

    // The owner must not be null.
    explicit Property(StateObject* owner);
    virtual ~Property();

    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    // Writes the value into the memento under the property's name.
    virtual void Store(Memento& memento) = 0;
    // Reads the value from the field of that id, or of the property's name
    // when the id is empty; false when the field is absent.
    virtual bool Restore(Memento& memento, const std::string& fieldId) = 0;
    // Resets the value to its empty state before the owner is destroyed.
    virtual void Clear(Memento& memento) = 0;
    // Also the property's field id in stored state.
    virtual const char* GetName() const = 0;
    // The name as the text that stored state names the field by, kept with
    // the property (or its class) rather than made for every store and
    // restore.
    virtual const std::string& GetFieldId() const = 0;
    virtual std::any GetValue() const = 0;
    // True when the value is (now) the given one, false when the value
    // cannot be taken.
    virtual bool SetValue(const std::any& value) = 0;
    virtual const std::type_info& GetType() const = 0;
    // For a pointer to a registered state-object class, that class's id; nil otherwise.
    virtual boost::uuids::uuid GetClassId() const = 0;
    virtual bool IsEnum() const = 0;
    virtual bool IsEditable() const = 0;
    virtual bool IsReadOnly() const = 0;
    virtual StateObject* GetOwner() const { return m_owner; }
    virtual bool IsDynamic() const = 0;

    // What a change-log line prints as the value: the function and its
    // argument, called only when the change is logged.
    struct ValuePrinter {
        void (*print)(std::ostream& stream, const void* context);
        const void* context;
    };

    // Emitted after every effective change of the value.
    ChangedSignal& GetChangedSignal() const noexcept { return m_changed; }

protected:
    // The steps around an effective change of a static property's value:
    // first the owner's change notification (which may refuse the change),
    // then the log line, the owner's reconnection and the changed signal.
    void NotifyOwnerChange() const;
    void FinishChange(ValuePrinter printValue);
    // Whether changes are logged for this property's owner.
    bool IsLogging() const;
    void LogChange(ValuePrinter printValue) const;

private:
    mutable ChangedSignal m_changed;
    StateObject* m_owner;
};

// Splits the path at every '.', replaces every match of the regular
// expression pattern in each part and joins the parts again; renames the
// properties of older documents part by part.
std::string ReplaceInPropertyPath(const std::string& path, const std::string& pattern, const std::string& replacement);

} // namespace hl::serialization
