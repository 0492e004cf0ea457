#include "backends/web/IndexedDbStore.h"

#include <emscripten/emscripten.h>

#include <vector>

// NOLINTBEGIN: the page's side of the profile (src/backends/web/herdrush_page.js).
EM_JS(int, herd_js_store_persistent, (), { return HerdWeb.db ? 1 : 0; });
EM_JS(int, herd_js_store_count, (), { return HerdWeb.loaded.length; });
EM_JS(int, herd_js_store_is_int, (int i), { return HerdWeb.loaded[i][1] ? 1 : 0; });
EM_JS(int, herd_js_store_int, (int i), { return HerdWeb.loaded[i][1] ? HerdWeb.loaded[i][2] | 0 : 0; });
// Copies the key (part 0) or the text value (part 1) of entry i into buf; returns its length in
// bytes, which may exceed the room given.
EM_JS(int, herd_js_store_text, (int i, int part, char* buf, int room), {
    var e = HerdWeb.loaded[i];
    var text = part == 0 ? e[0] : (e[1] ? "" : e[2]);
    var bytes = lengthBytesUTF8(text);
    if (bytes < room) stringToUTF8(text, buf, room);
    return bytes;
});
EM_JS(void, herd_js_store_put, (const char* key, int isInt, int number, const char* text), {
    if (!HerdWeb.batch) HerdWeb.batch = [];
    HerdWeb.batch.push([ UTF8ToString(key), !!isInt, isInt ? number : UTF8ToString(text) ]);
});
EM_JS(void, herd_js_store_commit, (), {
    var batch = HerdWeb.batch || [];
    HerdWeb.batch = [];
    if (batch.length) HerdWeb.writeBatch(batch);
});
EM_JS(int, herd_js_store_lost, (), { return HerdWeb.writesLost; });
EM_JS(int, herd_js_store_in_use, (), { return HerdWeb.storeState == "in-use" ? 1 : 0; });
// NOLINTEND

namespace hr {
namespace {

std::string loadedText(int index, int part) {
    std::vector<char> buffer(256);
    int bytes = herd_js_store_text(index, part, buffer.data(), int(buffer.size()));
    if (bytes >= int(buffer.size())) {
        buffer.resize(size_t(bytes) + 1);
        herd_js_store_text(index, part, buffer.data(), int(buffer.size()));
    }
    return std::string(buffer.data(), size_t(bytes));
}

}  // namespace

IndexedDbStore::IndexedDbStore() : persistent_(herd_js_store_persistent() != 0) {
    const int count = herd_js_store_count();
    for (int i = 0; i < count; ++i) {
        const std::string key = loadedText(i, 0);
        if (herd_js_store_is_int(i))
            values_.setInt(key, herd_js_store_int(i));
        else
            values_.setString(key, loadedText(i, 1));
    }
}

void IndexedDbStore::setInt(std::string_view key, int32_t value) {
    values_.setInt(key, value);
    const std::string k(key);
    herd_js_store_put(k.c_str(), 1, value, "");
    pending_ = true;
    if (updateDepth_ == 0) send();
}

void IndexedDbStore::setString(std::string_view key, std::string_view value) {
    values_.setString(key, value);
    const std::string k(key), v(value);
    herd_js_store_put(k.c_str(), 0, 0, v.c_str());
    pending_ = true;
    if (updateDepth_ == 0) send();
}

// The game runs on the page's one thread, so nothing else writes between the change's reads and
// writes; the batch makes its writes one transaction, kept whole or not at all.
bool IndexedDbStore::update(const std::function<void(KeyValueStore&)>& change) {
    ++updateDepth_;
    change(*this);
    if (--updateDepth_ == 0) send();
    // Whether the database takes it is known only later; a failure is counted in writesLost().
    return true;
}

void IndexedDbStore::send() {
    if (!pending_) return;
    pending_ = false;
    herd_js_store_commit();
}

bool IndexedDbStore::writesLost() const { return herd_js_store_lost() > 0; }

bool IndexedDbStore::heldByAnotherTab() { return herd_js_store_in_use() != 0; }

}  // namespace hr
