#include "tools/reg/reg_tree_walk.h"

#include <string>
#include <utility>
#include <vector>

namespace regtool {

platform::RegistryError WalkTree(platform::RegistryStore& store, platform::RegistryKeyId id,
                                 const RegKeyPath& path, const KeyVisitor& visit) {
    struct Place {
        platform::RegistryKeyId id;
        RegKeyPath path;
    };
    std::vector<Place> todo{{id, path}};
    while (!todo.empty()) {
        Place place = std::move(todo.back());
        todo.pop_back();
        platform::RegistryError error = visit(place.id, place.path);
        if (error != platform::RegistryError::None) return error;
        std::vector<std::u16string> names;
        error = store.ListSubkeys(place.id, &names);
        if (error != platform::RegistryError::None) return error;
        // Pushed last to first, so that the first sub-key is visited next.
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            platform::RegistryKeyId child = 0;
            error = store.OpenKey(place.id, *name, &child);
            if (error == platform::RegistryError::NotFound) continue;  // deleted meanwhile
            if (error != platform::RegistryError::None) return error;
            todo.push_back({child, place.path.Child(*name)});
        }
    }
    return platform::RegistryError::None;
}

}  // namespace regtool
