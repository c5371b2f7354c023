#include "receiver/WebInterface.h"

#include "receiver/FtpClient.h"
#include "receiver/TcpConnect.h"

#include <curl/curl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace velmora {

namespace {

constexpr size_t kMaxAnswer = 64 * 1024; // the answer is a few lines; more is no such answer

std::string trimmed(std::string text) {
    const auto notBlank = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notBlank));
    text.erase(std::find_if(text.rbegin(), text.rend(), notBlank).base(), text.end());
    return text;
}

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string contentOf(xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return trimmed(text);
}

struct Body {
    std::string bytes;
    const std::atomic<bool>* stop = nullptr;
    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* b = static_cast<Body*>(self);
        const size_t n = size * count;
        if (b->bytes.size() + n > kMaxAnswer)
            return 0;
        b->bytes.append(data, n);
        return n;
    }
    static int progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        const auto* b = static_cast<Body*>(self);
        return b->stop && b->stop->load() ? 1 : 0;
    }
};

} // namespace

std::optional<ReloadReply> parseReloadAnswer(std::string_view body) {
    if (body.empty() || body.size() > kMaxAnswer)
        return std::nullopt;
    // No network, no entities from outside, no DTD: the answer is plain data.
    xmlDoc* doc = xmlReadMemory(body.data(), static_cast<int>(body.size()), "answer.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return std::nullopt;
    std::optional<ReloadReply> reply;
    xmlNode* root = xmlDocGetRootElement(doc);
    if (root && xmlStrcmp(root->name, BAD_CAST "e2simplexmlresult") == 0) {
        ReloadReply r;
        bool haveState = false;
        for (xmlNode* n = root->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            if (xmlStrcmp(n->name, BAD_CAST "e2state") == 0) {
                r.state = lower(contentOf(n)) == "true";
                haveState = true;
            } else if (xmlStrcmp(n->name, BAD_CAST "e2statetext") == 0) {
                r.stateText = contentOf(n).substr(0, 200);
            }
        }
        if (haveState)
            reply = r;
    }
    xmlFreeDoc(doc);
    return reply;
}

WebAnswer reloadTransponders(const ReceiverConnection& connection, const TransferHooks& hooks) {
    WebAnswer answer;
    if (!FtpClient::isPlainHost(connection.host)) {
        answer.fault = ReceiverFault::HostUnknown;
        answer.reason = "Not a host name or address: " + connection.host;
        return answer;
    }
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* c = curl_easy_init();
    if (!c) {
        answer.fault = ReceiverFault::Broken;
        answer.reason = "libcurl could not start";
        return answer;
    }
    const std::string url = "http://" + urlHost(connection.host) + ":" + std::to_string(connection.webPort) +
                            "/web/servicelistreload?mode=3";
    Body body;
    body.stop = hooks.stop;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connection.webTimeouts.connectMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, connection.webTimeouts.totalMs);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Body::write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Body::progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &body);
    // More than one method: libcurl asks first and sends the credentials only when asked.
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
    curl_easy_setopt(c, CURLOPT_USERNAME, connection.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, connection.password.c_str());
    const CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(c);

    if (code != CURLE_OK) {
        answer.reason =
            std::string(curl_easy_strerror(code)) + (errorBuffer[0] ? std::string(": ") + errorBuffer : "");
        answer.fault = code == CURLE_COULDNT_RESOLVE_HOST  ? ReceiverFault::HostUnknown
                       : code == CURLE_COULDNT_CONNECT     ? ReceiverFault::Refused
                       : code == CURLE_OPERATION_TIMEDOUT  ? ReceiverFault::TimedOut
                       : code == CURLE_ABORTED_BY_CALLBACK ? ReceiverFault::Stopped
                                                           : ReceiverFault::Broken;
        return answer;
    }
    if (status == 401 || status == 403) {
        answer.fault = ReceiverFault::LoginRefused;
        answer.reason = "the web interface answered " + std::to_string(status);
        return answer;
    }
    if (status != 200) {
        answer.fault = status == 404 ? ReceiverFault::FileMissing : ReceiverFault::Broken;
        answer.reason = "the web interface answered " + std::to_string(status);
        return answer;
    }
    const auto reply = parseReloadAnswer(body.bytes);
    if (!reply) {
        answer.fault = ReceiverFault::Broken;
        answer.reason = "the web interface's answer is not the reload result";
        return answer;
    }
    answer.reloaded = reply->state;
    answer.reason = "e2state " + std::string(reply->state ? "True" : "False") +
                    (reply->stateText.empty() ? "" : ": " + reply->stateText);
    if (!answer.reloaded)
        answer.fault = ReceiverFault::Broken;
    return answer;
}

} // namespace velmora
