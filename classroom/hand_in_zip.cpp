/*
 * Builds the archive wholly in memory: a growable libzip buffer source takes the zip, each row
 * adds one entry, and closing the archive writes the bytes that are then read back into a string.
 * Failures to build it become std::runtime_error.
 */
#include "classroom/hand_in_zip.h"

#include <zip.h>

#include <set>
#include <stdexcept>

#include "classroom/names.h"

namespace wv::cls {

std::string hand_ins_zip(const std::vector<ReportRow>& hand_ins) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) throw std::runtime_error("zip: no buffer");
  // Opening hands one reference to the archive, which zip_close drops; this second one keeps the
  // buffer readable afterwards.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(buffer);
    throw std::runtime_error("zip: cannot open");
  }
  // Two names that map to one path (a/b and a_b) get a number.
  std::set<std::string> taken;
  for (const ReportRow& r : hand_ins) {
    const std::string base =
        safe_path_component(r.student) + "/" + safe_path_component(r.task);
    std::string path = base;
    // A third Ann/T1 finds Ann/T1 and Ann/T1-2 taken and becomes Ann/T1-3.
    for (int n = 2; taken.count(path); ++n)
      path = base + "-" + std::to_string(n);
    taken.insert(path);
    // The bytes are not copied (last argument 0), so hand_ins must stay unchanged until zip_close
    // has read them.
    zip_source_t* file =
        zip_source_buffer(archive, r.model.data(), r.model.size(), 0);
    if (!file ||
        zip_file_add(archive, path.c_str(), file, ZIP_FL_ENC_UTF_8) < 0) {
      zip_source_free(file);
      zip_discard(archive);
      zip_source_free(buffer);
      throw std::runtime_error("zip: cannot add a file");
    }
  }
  if (zip_close(archive) < 0) {
    zip_discard(archive);
    zip_source_free(buffer);
    throw std::runtime_error("zip: cannot write");
  }
  std::string out;
  if (zip_source_open(buffer) == 0) {
    char chunk[8192];
    zip_int64_t n;
    while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0)
      out.append(chunk, static_cast<std::size_t>(n));
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  return out;
}

}  // namespace wv::cls
