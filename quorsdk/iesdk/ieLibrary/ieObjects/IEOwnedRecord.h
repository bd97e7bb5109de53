#pragma once

// Helpers for the sub-records a record owns: replacing one, and cloning a
// drawing-properties record into its own kind.

#include "ieObjects/IEDrawProperties.h"

#include <memory>

namespace jov::ie {

class DexDataCloner;

// The held record is destroyed and replaced; handing back the record already
// held changes nothing.
template <class T>
void ReplaceOwned(std::unique_ptr<T>& held, std::unique_ptr<T> incoming)
{
    if (incoming.get() == held.get()) {
        (void)incoming.release(); // the same record again: it stays held
        return;
    }
    held = std::move(incoming);
}

// A clone of drawing properties of a known kind, as that kind; null when the
// clone is of another kind.
template <class Properties>
std::unique_ptr<Properties> CloneDrawPropertiesAs(const Properties& properties, DexDataCloner* cloner)
{
    std::unique_ptr<IDexDrawProperties> copy = properties.Clone(cloner);
    auto* typed = dynamic_cast<Properties*>(copy.get());
    if (!typed)
        return nullptr;
    (void)copy.release();
    return std::unique_ptr<Properties>(typed);
}

} // namespace jov::ie
