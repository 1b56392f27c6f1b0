# Finishes the Debian package's staged tree; cpack runs it after installing into the staging
# folder and before packing. The manual pages are compressed as Debian does (gzip -9n: no name
# and no time inside, so every build gives the same bytes), and the copyright file and the
# compressed Debian changelog go to /usr/share/doc/<package>.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

function(compress file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${file} failed: ${status}")
  endif()
endfunction()

file(GLOB pages "${root}/share/man/man1/*.1")
if(NOT pages)
  message(FATAL_ERROR "no manual page staged under ${root}/share/man/man1")
endif()
foreach(page IN LISTS pages)
  compress("${page}")
endforeach()

set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY "${CPACK_KRX_COPYRIGHT}" DESTINATION "${doc}" FILE_PERMISSIONS ${readable})
file(COPY "${CPACK_KRX_CHANGELOG}" DESTINATION "${doc}" FILE_PERMISSIONS ${readable})
compress("${doc}/changelog.Debian")
