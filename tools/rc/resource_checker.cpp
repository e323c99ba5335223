/*
 * Cross-checks a complete ResourceSet in two steps. First each kind is indexed by id, which also
 * finds duplicates within that kind; then the references of dialog controls and bar keys are
 * looked up in those indexes. The set is only read, and the first problem found throws RcError at
 * its own line.
 */
#include "tools/rc/resource_checker.h"

#include <map>
#include <string>

namespace rc {

namespace {

// Maps each id to its definition. The pointers lead into `defs`, so the map is valid only while
// that vector stays unchanged.
template <class Def>
std::map<std::uint32_t, const Def*> Index(const std::vector<Def>& defs, const std::string& kind) {
    std::map<std::uint32_t, const Def*> byId;
    for (const Def& def : defs) {
        // emplace keeps an entry that is already there, so on a duplicate `it` still leads to the
        // earlier definition for the message.
        const auto [it, added] = byId.emplace(def.id, &def);
        if (!added) {
            throw RcError(def.pos, kind + " " + std::to_string(def.id) +
                                       " is defined twice; first at " + it->second->pos.ToString());
        }
    }
    return byId;
}

}  // namespace

void CheckResourceSet(const ResourceSet& set) {
    const auto strings = Index(set.strings, "string");
    // Called for the duplicate check alone; nothing refers to a dialog or a bar by id here.
    Index(set.dialogs, "dialog");
    const auto menus = Index(set.menus, "menu");
    Index(set.bars, "bar");
    const auto bitmaps = Index(set.bitmaps, "bitmap");
    const auto icons = Index(set.icons, "icon");

    for (const DialogDef& dialog : set.dialogs) {
        std::map<std::uint16_t, const ControlDef*> ids;
        for (const ControlDef& control : dialog.controls) {
            // 0xFFFF marks a control that nobody addresses, so a dialog may hold several of them.
            if (control.id != 0xFFFF) {
                const auto [it, added] = ids.emplace(control.id, &control);
                if (!added) {
                    throw RcError(control.pos, "control " + std::to_string(control.id) +
                                                   " appears twice in dialog " +
                                                   std::to_string(dialog.id) + "; first at " +
                                                   it->second->pos.ToString());
                }
            }
            if (control.resourceKind == ControlDef::ResourceKind::kIcon &&
                icons.count(control.resourceId) == 0) {
                throw RcError(control.pos,
                              "icon " + std::to_string(control.resourceId) + " does not exist");
            }
            if (control.resourceKind == ControlDef::ResourceKind::kBitmap &&
                bitmaps.count(control.resourceId) == 0) {
                throw RcError(control.pos,
                              "bitmap " + std::to_string(control.resourceId) + " does not exist");
            }
        }
    }

    for (const BarDef& bar : set.bars) {
        const auto menu = menus.find(bar.menu);
        if (menu == menus.end()) {
            throw RcError(bar.pos, "bar " + std::to_string(bar.id) + " opens menu " +
                                       std::to_string(bar.menu) + ", which does not exist");
        }
        const std::vector<MenuItemDef>& top = menu->second->items;
        for (const BarKeyDef& key : bar.keys) {
            if (strings.count(key.text) == 0) {
                throw RcError(key.pos, "the key's text, string " + std::to_string(key.text) +
                                           ", is not in the string table");
            }
            // The range test has to come first, as it guards the index. Only the menu's top level
            // counts, separators included: after an item and a separator, a pop-up is entry 2.
            if (key.popup &&
                (*key.popup >= top.size() || top[*key.popup].kind != MenuItemDef::Kind::kPopup)) {
                throw RcError(key.pos, "entry " + std::to_string(*key.popup) + " of menu " +
                                           std::to_string(bar.menu) +
                                           " is no pop-up (entries count from 0)");
            }
        }
    }
}

}  // namespace rc
