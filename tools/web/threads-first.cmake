# harfbuzz's CMake package asks for Threads::Threads without looking for it first.
find_package(Threads)
