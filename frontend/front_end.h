// The front end's start and shutdown: binds the MBROLA library, opens the voice database
// and loads the five data files into the tables the passes read.
#ifndef TESSARON_FRONTEND_FRONT_END_H_
#define TESSARON_FRONTEND_FRONT_END_H_

#include <string>

#include "frontend/mbrola_library.h"
#include "frontend/message_box.h"
#include "frontend/tables.h"

namespace tessaron::frontend {

class FrontEnd {
 public:
  // Both must outlive this object.
  FrontEnd(MbrolaLibrary* library, MessageBox* messages);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Empty arguments take the defaults "br4", "portug.nrl", "portug.exc", "portug.abr",
  // "portug.pro", "portug.dfn". A registered database name becomes the path of its file;
  // another name is used as a path. Starting again first shuts the earlier start down.
  // A failure after the database opened leaves it open until FrontEndShutdown.
  bool FrontEndStart(std::string database, std::string rules_path, std::string exceptions_path,
                     std::string abbreviations_path, std::string prosody_path,
                     std::string diphone_path);
  void FrontEndShutdown();

  bool bound() const { return bound_; }
  const Tables& tables() const { return tables_; }
  MbrolaLibrary* library() const { return library_; }
  // Why the last start failed (up to 255 characters), for diagnosis.
  const std::string& last_error() const { return last_error_; }

 private:
  bool Fail(const char* utf8_reason);

  MbrolaLibrary* library_;
  MessageBox* messages_;
  bool bound_ = false;
  Tables tables_;
  std::string last_error_;
};

}  // namespace tessaron::frontend

#endif  // TESSARON_FRONTEND_FRONT_END_H_
