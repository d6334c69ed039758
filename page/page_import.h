// Files the user brings into the page: a model file is stored under its
// own name, a DXF drawing is converted (with the converter's code) into a
// model file named like the drawing without ".dxf". A file of the same
// name in another spelling of case is replaced, as the disk treats them
// as one.
#pragma once

#include <string>

#include "page/web_backend.h"
#include "texts/texts.h"

namespace wv {

// Store the uploaded bytes at upload_path (a file outside the directory)
// into directory under the name the user's file_name gives; the message
// in the language of the screens.
// A drawing is converted as dxf2wire --all-entities with the options'
// --z-up and --fit[=SIZE].
ImportResult import_file(const std::string& upload_path,
                         const std::string& file_name,
                         const std::string& directory, Lang lang = Lang::JA,
                         const ImportOptions& import_options = {});

}  // namespace wv
