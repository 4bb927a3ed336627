// lock_holder FOLDER: takes the data folder's lock as a game would and says "held" (or why not) on
// one line; holds it until its standard input ends. The lock tests' second process.
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/data_folder_lock.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  glyph::Status locked = glyph::DataFolderLock::Acquire(argv[1]);
  std::cout << (locked ? std::string("held") : locked.message()) << std::endl;
  if (!locked) return 1;
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}
