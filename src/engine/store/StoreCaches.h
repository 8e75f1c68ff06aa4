#pragma once

namespace vesmor {

// What reload remembers between calls on one connection; emptied whenever the connection changes.
class StoreCaches {
public:
    void clear() {}
};

}  // namespace vesmor
