# The build's version, from every file the page loads, written into the page
# and its service worker: a build that changes any file is a new version.
#   cmake -DSITE=... -DSOURCE=... -P stamp_page.cmake
set(hashed)
foreach(file ${SITE}/zeku.js ${SITE}/zeku.wasm ${SITE}/zeku.data ${SITE}/manifest.webmanifest
             ${SITE}/zeku_192.png ${SITE}/zeku_512.png ${SITE}/face-licence.txt ${SOURCE}/index.html
             ${SOURCE}/service_worker.js)
    file(SHA256 ${file} digest)
    string(APPEND hashed ${digest})
endforeach()
string(SHA256 version "${hashed}")
string(SUBSTRING ${version} 0 16 ZEKU_PAGE_VERSION)
configure_file(${SOURCE}/index.html ${SITE}/index.html @ONLY)
configure_file(${SOURCE}/service_worker.js ${SITE}/service_worker.js @ONLY)
