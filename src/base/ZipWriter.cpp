/*
 * Builds a ZIP archive inside a work folder and puts it at its target only at the end. addFile()
 * and addFolder() register entries with libzip; commit() makes libzip write the archive, then
 * copies the result to the target. commit() is the last call, since the libzip handle is gone
 * after it.
 */
#include "base/ZipWriter.h"

#include "base/Errors.h"
#include "base/SafeFile.h"

#include <filesystem>
#include <fstream>
#include <zip.h>

namespace velmora {

ZipWriter::ZipWriter(const std::string& path)
    : m_path(path), m_built((std::filesystem::path(m_work.path()) / "archive.zip").string()) {
    int code = 0;
    m_zip = zip_open(m_built.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!m_zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        fail(why);
    }
}

ZipWriter::~ZipWriter() {
    if (m_zip)
        zip_discard(m_zip);
}

void ZipWriter::fail(const std::string& why) const {
    throw VelmoraError("Cannot write the archive " + m_path + ": " + why);
}

void ZipWriter::addFile(const std::string& entryName, const std::string& source) {
    // libzip reads a file source only when the archive is closed: the bytes are kept in a copy of
    // the writer's own until then.
    const std::string copy = (std::filesystem::path(m_work.path()) / std::to_string(m_copies++)).string();
    std::error_code ec;
    std::filesystem::copy_file(source, copy, ec);
    if (ec)
        fail(entryName + ": " + ec.message());
    zip_source_t* src = zip_source_file(m_zip, copy.c_str(), 0, -1);
    if (!src)
        fail(entryName + ": " + zip_strerror(m_zip));
    // The archive takes over the source only when this succeeds; after a failure it still belongs
    // to this method and has to be freed here.
    if (zip_file_add(m_zip, entryName.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(src);
        fail(entryName + ": " + zip_strerror(m_zip));
    }
}

void ZipWriter::addFolder(const std::string& entryName) {
    if (zip_dir_add(m_zip, entryName.c_str(), ZIP_FL_ENC_UTF_8) < 0)
        fail(entryName + ": " + zip_strerror(m_zip));
}

void ZipWriter::commit() {
    if (zip_close(m_zip) != 0)
        fail(zip_strerror(m_zip));
    // A successful zip_close has freed the handle, so the destructor must not discard it; after a
    // failure it is still open and the destructor does.
    m_zip = nullptr;
    std::ifstream in(m_built, std::ios::binary);
    if (!in)
        fail("cannot read the built archive back");
    SafeFileWriter out(m_path);
    char buffer[64 * 1024];
    // A short last piece makes read report failure while gcount is not 0: 70000 bytes come as
    // 65536 and then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        out.write(std::string_view(buffer, static_cast<size_t>(in.gcount())));
    if (in.bad())
        fail("cannot read the built archive back");
    out.commit();
}

} // namespace velmora
