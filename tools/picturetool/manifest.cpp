/*
 * Turns a manifest and the PNG sheets it names into library entries held in memory. ParseManifest
 * checks the whole text against the picture table before ConvertManifest opens the first sheet. An
 * error at either stage is thrown, so the caller gets the full set or none of it.
 */
#include "tools/picturetool/manifest.h"

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "tools/picturetool/picture_encoder.h"
#include "tools/picturetool/rgb_image.h"

namespace pictures {
namespace {

// Returns 0 for anything but one to three digits, which the caller refuses together with a written
// 0. The length limit keeps std::stoi within range.
int ParseColumns(const std::string& word) {
  if (word.empty() || word.size() > 3 ||
      word.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  return std::stoi(word);
}

}  // namespace

std::vector<ManifestLine> ParseManifest(std::string_view text, const std::string& manifest) {
  std::vector<ManifestLine> lines;
  std::set<std::string> seen;
  std::istringstream in{std::string(text)};
  std::string line;
  // Skipped lines are counted too, so the number in a message matches the file.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = manifest + ":" + std::to_string(number) + ": ";
    std::istringstream words(line);
    // Splitting on white space also drops the carriage return of a CRLF line, but it means a file
    // name cannot contain spaces.
    std::vector<std::string> fields{std::istream_iterator<std::string>(words),
                                    std::istream_iterator<std::string>()};
    if (fields.empty() || fields[0][0] == '#') continue;
    if (fields.size() < 3 || fields.size() > 4) {
      throw PictureError(where + "expected ENTRY MODE FILE [COLUMNS]");
    }
    ManifestLine entry;
    // The pointer leads into the static picture table, so it stays valid after the lines are
    // returned.
    entry.shape = FindEntry(fields[0]);
    if (entry.shape == nullptr) throw PictureError(where + "no picture entry " + fields[0]);
    if (fields[1] != ModeName(entry.shape->mode)) {
      throw PictureError(where + entry.shape->name + " is an " +
                         std::string(ModeName(entry.shape->mode)) + " entry, not " + fields[1]);
    }
    if (!seen.insert(entry.shape->name).second) {
      throw PictureError(where + entry.shape->name + " is named twice");
    }
    entry.file = fields[2];
    if (fields.size() == 4) {
      entry.columns = ParseColumns(fields[3]);
      if (entry.columns < 1) throw PictureError(where + "bad column count " + fields[3]);
    }
    lines.push_back(entry);
  }
  // Unknown and repeated names were refused above, so with nothing missing there is exactly one
  // line for each table entry. All missing names are gathered into one message.
  std::string missing;
  for (const EntryShape& shape : PictureTable()) {
    if (seen.count(shape.name) == 0) missing += " " + shape.name;
  }
  if (!missing.empty()) throw PictureError(manifest + ": no sheet for" + missing);
  return lines;
}

std::vector<ConvertedEntry> ConvertManifest(const std::filesystem::path& manifest) {
  std::ifstream in(manifest, std::ios::binary);
  if (!in) throw PictureError(manifest.string() + ": cannot be read");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<ConvertedEntry> entries;
  for (const ManifestLine& line : ParseManifest(text, manifest.string())) {
    // An absolute path in the manifest replaces the folder instead of being joined to it.
    const std::string file = (manifest.parent_path() / line.file).string();
    entries.push_back(
        {line.shape->name, EncodeEntry(*line.shape, ReadPng(file), line.columns, file)});
  }
  return entries;
}

}  // namespace pictures
