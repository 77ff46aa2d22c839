/*
 * The store of the browser (see store.h): the blob under "PROGRAM-NAME" in
 * the page's storage (web/page.js), the ones put aside under that key and
 * their suffix. The page has no lock: two tabs of one page share one
 * storage, and the later save stands. Bytes travel as a string of char codes
 * 0 to 255; a key is read from the program's memory up to its NUL.
 */
#include <emscripten.h>

#include <string>

#include "console/run.h"
#include "console/store.h"
#include "console/test_hooks.h"

namespace con {

namespace {

// The page's side: see web/page.js, object kalmirHost.
EM_JS(int, host_store_ok, (), { return Module.kalmirHost.storeOk() ? 1 : 0; });
EM_JS(int, host_store_size, (const char* key), {
    let k = "";
    for (let i = key; HEAPU8[i]; i++) k += String.fromCharCode(HEAPU8[i]);
    const v = Module.kalmirHost.storeRead(k);
    return v == null ? -1 : v.length;
});
EM_JS(void, host_store_get, (const char* key, unsigned char* out, int n), {
    let k = "";
    for (let i = key; HEAPU8[i]; i++) k += String.fromCharCode(HEAPU8[i]);
    const v = Module.kalmirHost.storeRead(k) || "";
    for (let i = 0; i < n && i < v.length; i++) HEAPU8[out + i] = v.charCodeAt(i) & 255;
});
EM_JS(int, host_store_put, (const char* key, const unsigned char* p, int n), {
    let k = "";
    for (let i = key; HEAPU8[i]; i++) k += String.fromCharCode(HEAPU8[i]);
    let s = "";
    for (let i = 0; i < n; i++) s += String.fromCharCode(HEAPU8[p + i]);
    return Module.kalmirHost.storeWrite(k, s) ? 1 : 0;
});
EM_JS(int, host_store_move, (const char* from, const char* to), {
    let f = "";
    for (let i = from; HEAPU8[i]; i++) f += String.fromCharCode(HEAPU8[i]);
    let t = "";
    for (let i = to; HEAPU8[i]; i++) t += String.fromCharCode(HEAPU8[i]);
    return Module.kalmirHost.storeMove(f, t);
});
EM_JS(int, host_store_remove, (const char* key), {
    let k = "";
    for (let i = key; HEAPU8[i]; i++) k += String.fromCharCode(HEAPU8[i]);
    return Module.kalmirHost.storeRemove(k) ? 1 : 0;
});

std::string store_key;  // empty while closed

}  // namespace

StoreOpen store_open(const std::string& name, const std::string&, std::string* why) {
    store_key.clear();
    if (!host_store_ok()) {
        if (why) *why = "the page's storage is not there";
        return StoreOpen::failed;
    }
    store_key = program_folder() + ("-" + name);
    return StoreOpen::ready;
}

void store_close() { store_key.clear(); }

bool store_ready() { return !store_key.empty(); }

std::string store_where(const char* suffix) { return store_key.empty() ? "" : store_key + suffix; }

StoreRead store_read(const char* suffix, std::string* blob) {
    blob->clear();
    if (store_key.empty()) return StoreRead::none;
    const std::string k = store_key + suffix;
    int n = host_store_size(k.c_str());
    if (n < 0) return StoreRead::none;
    if (static_cast<size_t>(n) > kStoreMax) return StoreRead::too_large;
    blob->resize(static_cast<size_t>(n));
    host_store_get(k.c_str(), reinterpret_cast<unsigned char*>(&(*blob)[0]), n);
    return StoreRead::blob;
}

bool store_write(const std::string& blob, std::string* why) {
    if (!store_key.empty() &&
        host_store_put(store_key.c_str(), reinterpret_cast<const unsigned char*>(blob.data()),
                       static_cast<int>(blob.size())))
        return true;
    if (why) *why = "the page's storage refused it";
    return false;
}

bool store_move(const char* from, const char* to, std::string* got) {
    if (store_key.empty()) return false;
    const std::string src = store_key + from, dst = store_key + to;
    int n = host_store_move(src.c_str(), dst.c_str());
    if (n <= 0) return false;
    if (got) *got = n == 1 ? dst : dst + "." + std::to_string(n);
    return true;
}

bool store_remove(const char* suffix) {
    if (store_key.empty()) return false;
    const std::string k = store_key + suffix;
    return host_store_remove(k.c_str()) != 0;
}

void store_kill_at(int) {}

// The page names no files: a file of the player's is the terminal's.
std::string store_place(const std::string&, const std::string&, bool* own) {
    if (own) *own = true;
    return "";
}
StoreRead store_peek(const std::string&, size_t, std::string* head) {
    head->clear();
    return StoreRead::none;
}
bool store_owns(const std::string&, const std::string&) { return false; }
bool store_beside(const std::string&, const std::string&) { return false; }

}  // namespace con
