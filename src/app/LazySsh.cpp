// libssh for the editor window, loaded when a receiver is first reached over SSH instead of as the
// program starts: libssh brings Kerberos (GSSAPI and its five libraries) with it, which the dynamic
// linker would otherwise load before the window's first frame, for a transport most sessions never
// use. Linked into the window program only (and into one SSH test, which runs the transport through
// it); the functions below stand in for libssh's own, so the linker, which only keeps libraries
// something needs, leaves libssh out of the program's start. A libssh function newly called by
// receiver/SshTransport.cpp must be added here too (the program then names libssh again, which a
// test catches).
#include "app/LazyLibrary.h"

#include <libssh/libssh.h>

#include <mutex>

namespace {

using velmora::lazy::find;

// libssh's interface has kept this name since 0.6; the -gcrypt build is the same interface.
constexpr const char* kLibraries[] = {"libssh.so.4", "libssh-gcrypt.so.4"};

// The one list of forwarded names: expanded once it declares the pointers, expanded again it looks
// them up. The forwarding functions below are written by hand, so a new name needs an entry here
// and a function there; a function that uses a name not listed does not compile.
#define VELMORA_SSH_FUNCTIONS(X)                                                                             \
    X(ssh_new)                                                                                               \
    X(ssh_free)                                                                                              \
    X(ssh_options_set)                                                                                       \
    X(ssh_connect)                                                                                           \
    X(ssh_disconnect)                                                                                        \
    X(ssh_is_connected)                                                                                      \
    X(ssh_get_error)                                                                                         \
    X(ssh_get_server_publickey)                                                                              \
    X(ssh_get_publickey_hash)                                                                                \
    X(ssh_get_fingerprint_hash)                                                                              \
    X(ssh_clean_pubkey_hash)                                                                                 \
    X(ssh_string_free_char)                                                                                  \
    X(ssh_key_type)                                                                                          \
    X(ssh_key_type_to_char)                                                                                  \
    X(ssh_key_free)                                                                                          \
    X(ssh_session_is_known_server)                                                                           \
    X(ssh_session_export_known_hosts_entry)                                                                  \
    X(ssh_userauth_none)                                                                                     \
    X(ssh_userauth_password)                                                                                 \
    X(ssh_userauth_publickey_auto)                                                                           \
    X(ssh_userauth_kbdint)                                                                                   \
    X(ssh_userauth_kbdint_getnprompts)                                                                       \
    X(ssh_userauth_kbdint_setanswer)                                                                         \
    X(ssh_channel_new)                                                                                       \
    X(ssh_channel_open_session)                                                                              \
    X(ssh_channel_request_exec)                                                                              \
    X(ssh_channel_read_timeout)                                                                              \
    X(ssh_channel_is_eof)                                                                                    \
    X(ssh_channel_get_exit_status)                                                                           \
    X(ssh_channel_close)                                                                                     \
    X(ssh_channel_free)

// Each field has the same name as the libssh function it points to, so ssh().ssh_connect(...) goes
// through the pointer and does not call the global function of that name again.
struct Ssh {
// The pointer's type comes from the declaration in libssh.h, so a forwarded call with the wrong
// arguments fails to compile. The leading :: names the global function and not the field being
// declared.
#define VELMORA_SSH_FIELD(name) decltype(&::name) name = nullptr;
    VELMORA_SSH_FUNCTIONS(VELMORA_SSH_FIELD)
#undef VELMORA_SSH_FIELD
    bool loaded = false;
};

// Loaded once, on first use, from whichever thread gets there first. Without the library no
// session starts (ssh_new gives none, as libssh does when it cannot start), so no other function
// is reached with one; they answer as for a session that failed.
const Ssh& ssh() {
    // Nothing closes the library again, so pointers stored here stay valid until the program ends.
    static Ssh s;
    static std::once_flag once;
    // Threads that arrive during the load wait for it and then see the filled table, so reading it
    // later needs no lock. A failed load also returns normally and counts as done: it is not tried
    // again in this run.
    std::call_once(once, [] {
        void* library = velmora::lazy::openFirst(kLibraries);
        if (library == nullptr)
            return;
        bool all = true;
// The lookup stands left of && so that it runs for each name even after one has failed. One
// missing name leaves loaded false for the whole table: if only ssh_key_type were absent, ssh_new
// would still give nullptr although its own pointer was found.
#define VELMORA_SSH_FIND(name) all = find(library, #name, s.name) && all;
        VELMORA_SSH_FUNCTIONS(VELMORA_SSH_FIND)
#undef VELMORA_SSH_FIND
        s.loaded = all;
    });
    return s;
}

} // namespace

extern "C" {

// A session begins here, so this call normally triggers the load.
ssh_session ssh_new(void) {
    return ssh().loaded ? ssh().ssh_new() : nullptr;
}

void ssh_free(ssh_session session) {
    if (ssh().loaded)
        ssh().ssh_free(session);
}

// The value is a plain pointer whose meaning depends on the type, so it passes through unread,
// unlike the variadic option call of libcurl.
int ssh_options_set(ssh_session session, enum ssh_options_e type, const void* value) {
    return ssh().loaded ? ssh().ssh_options_set(session, type, value) : SSH_ERROR;
}

// SSH_ERROR ends the attempt; SSH_AGAIN would tell the caller to call again.
int ssh_connect(ssh_session session) {
    return ssh().loaded ? ssh().ssh_connect(session) : SSH_ERROR;
}

void ssh_disconnect(ssh_session session) {
    if (ssh().loaded)
        ssh().ssh_disconnect(session);
}

int ssh_is_connected(ssh_session session) {
    return ssh().loaded ? ssh().ssh_is_connected(session) : 0;
}

// Without the library the argument is not looked at, so a caller left with the null session from
// ssh_new can still ask for the reason. The text is a literal and must not be freed.
const char* ssh_get_error(void* error) {
    return ssh().loaded ? ssh().ssh_get_error(error) : "libssh (libssh.so.4) could not be loaded";
}

// On the fallback path nothing is written to key; the return value has to be tested before the key
// is used.
int ssh_get_server_publickey(ssh_session session, ssh_key* key) {
    return ssh().loaded ? ssh().ssh_get_server_publickey(session, key) : SSH_ERROR;
}

// On success libssh allocates the hash, and ssh_clean_pubkey_hash releases it. The fallback leaves
// both hash and length as the caller set them.
int ssh_get_publickey_hash(const ssh_key key, enum ssh_publickey_hash_type type, unsigned char** hash,
                           size_t* length) {
    return ssh().loaded ? ssh().ssh_get_publickey_hash(key, type, hash, length) : SSH_ERROR;
}

// The text belongs to the caller and goes back through ssh_string_free_char. It can be null, so
// test it before making a string of it.
char* ssh_get_fingerprint_hash(enum ssh_publickey_hash_type type, unsigned char* hash, size_t length) {
    return ssh().loaded ? ssh().ssh_get_fingerprint_hash(type, hash, length) : nullptr;
}

// Takes the address of the pointer because libssh also clears it after freeing. Without the
// library there is no hash from libssh to free.
void ssh_clean_pubkey_hash(unsigned char** hash) {
    if (ssh().loaded)
        ssh().ssh_clean_pubkey_hash(hash);
}

void ssh_string_free_char(char* s) {
    if (ssh().loaded)
        ssh().ssh_string_free_char(s);
}

enum ssh_keytypes_e ssh_key_type(const ssh_key key) {
    return ssh().loaded ? ssh().ssh_key_type(key) : SSH_KEYTYPE_UNKNOWN;
}

// Null here must not reach a std::string or a %s.
const char* ssh_key_type_to_char(enum ssh_keytypes_e type) {
    return ssh().loaded ? ssh().ssh_key_type_to_char(type) : nullptr;
}

void ssh_key_free(ssh_key key) {
    if (ssh().loaded)
        ssh().ssh_key_free(key);
}

// The error value claims neither that the host's key matches nor that the host is new, so a failed
// load cannot pass for a verified receiver.
enum ssh_known_hosts_e ssh_session_is_known_server(ssh_session session) {
    return ssh().loaded ? ssh().ssh_session_is_known_server(session) : SSH_KNOWN_HOSTS_ERROR;
}

// On success the entry is text allocated by libssh, to be released with ssh_string_free_char; the
// fallback does not touch it.
int ssh_session_export_known_hosts_entry(ssh_session session, char** entry) {
    return ssh().loaded ? ssh().ssh_session_export_known_hosts_entry(session, entry) : SSH_ERROR;
}

// SSH_AUTH_ERROR, here and in the other log-in calls, differs from SSH_AUTH_DENIED: denied means
// that the server answered and another method may still work, an error that the attempt itself
// broke down.
int ssh_userauth_none(ssh_session session, const char* username) {
    return ssh().loaded ? ssh().ssh_userauth_none(session, username) : SSH_AUTH_ERROR;
}

int ssh_userauth_password(ssh_session session, const char* username, const char* password) {
    return ssh().loaded ? ssh().ssh_userauth_password(session, username, password) : SSH_AUTH_ERROR;
}

int ssh_userauth_publickey_auto(ssh_session session, const char* username, const char* passphrase) {
    return ssh().loaded ? ssh().ssh_userauth_publickey_auto(session, username, passphrase) : SSH_AUTH_ERROR;
}

// libssh answers SSH_AUTH_INFO while prompts wait for answers, and the caller then calls again.
// The fallback is an error, which ends such a loop.
int ssh_userauth_kbdint(ssh_session session, const char* user, const char* submethods) {
    return ssh().loaded ? ssh().ssh_userauth_kbdint(session, user, submethods) : SSH_AUTH_ERROR;
}

// The normal result is a number of prompts, possibly 0, so the failure has to be negative to stand
// apart from it.
int ssh_userauth_kbdint_getnprompts(ssh_session session) {
    return ssh().loaded ? ssh().ssh_userauth_kbdint_getnprompts(session) : SSH_ERROR;
}

// Prompts are numbered from 0, up to one less than the count from ssh_userauth_kbdint_getnprompts.
int ssh_userauth_kbdint_setanswer(ssh_session session, unsigned int i, const char* answer) {
    return ssh().loaded ? ssh().ssh_userauth_kbdint_setanswer(session, i, answer) : SSH_ERROR;
}

ssh_channel ssh_channel_new(ssh_session session) {
    return ssh().loaded ? ssh().ssh_channel_new(session) : nullptr;
}

int ssh_channel_open_session(ssh_channel channel) {
    return ssh().loaded ? ssh().ssh_channel_open_session(channel) : SSH_ERROR;
}

int ssh_channel_request_exec(ssh_channel channel, const char* cmd) {
    return ssh().loaded ? ssh().ssh_channel_request_exec(channel, cmd) : SSH_ERROR;
}

// The result is the number of bytes read, and 0 can mean that nothing came in time. The negative
// fallback therefore reads as a failure and not as a quiet channel worth polling again.
int ssh_channel_read_timeout(ssh_channel channel, void* dest, uint32_t count, int is_stderr, int timeout_ms) {
    return ssh().loaded ? ssh().ssh_channel_read_timeout(channel, dest, count, is_stderr, timeout_ms)
                        : SSH_ERROR;
}

// Answers 1, at the end, so that a loop reading until the end of the output stops; 0 would keep it
// going.
int ssh_channel_is_eof(ssh_channel channel) {
    return ssh().loaded ? ssh().ssh_channel_is_eof(channel) : 1;
}

// 0 would read as a command that succeeded; -1 is also what libssh gives while no exit status has
// arrived.
int ssh_channel_get_exit_status(ssh_channel channel) {
    return ssh().loaded ? ssh().ssh_channel_get_exit_status(channel) : -1;
}

// Closing ends the channel but does not release it; ssh_channel_free does that.
int ssh_channel_close(ssh_channel channel) {
    return ssh().loaded ? ssh().ssh_channel_close(channel) : SSH_ERROR;
}

void ssh_channel_free(ssh_channel channel) {
    if (ssh().loaded)
        ssh().ssh_channel_free(channel);
}

} // extern "C"
