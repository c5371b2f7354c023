#include "ui/receiver/KeychainSecretStore.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace velmora {
namespace {

// Runs a job to its end and tells how it ended. The job belongs to the caller.
QKeychain::Error runToEnd(QKeychain::Job& job, const std::string& key) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(QString::fromStdString(key));
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    // The store may ask the user to unlock it; its dialog is another program's, so the window
    // only needs to keep painting. A job that ended within start() needs no waiting.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error();
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : m_service(std::move(service)) {}

std::optional<std::string> KeychainSecretStore::get(const std::string& key) {
    QKeychain::ReadPasswordJob job(m_service);
    if (runToEnd(job, key) != QKeychain::NoError)
        return std::nullopt;
    return job.textData().toStdString();
}

bool KeychainSecretStore::set(const std::string& key, const std::string& secret) {
    QKeychain::WritePasswordJob job(m_service);
    job.setTextData(QString::fromStdString(secret));
    return runToEnd(job, key) == QKeychain::NoError;
}

bool KeychainSecretStore::remove(const std::string& key) {
    QKeychain::DeletePasswordJob job(m_service);
    const QKeychain::Error error = runToEnd(job, key);
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

} // namespace velmora
