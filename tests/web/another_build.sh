# another_build FROM TO: a copy of the built page in FROM as another build in
# TO, under another version, its script alone changed (Module.build is "b"),
# with its compressed copies made again; prints the new version.
another_build() {
    local from=$1 to=$2 version
    version=$(sed -n "s/^const version = '\(.*\)';$/\1/p" "$from/service_worker.js")
    cp -r "$from" "$to"
    sed -i "s/$version/${version}b/g" "$to/index.html" "$to/service_worker.js"
    echo "Module['build'] = 'b';" >>"$to/zeku.js"
    bash "$SOURCE_DIR/web/compress_site.sh" "$to/index.html" "$to/service_worker.js" "$to/zeku.js"
    echo "${version}b"
}
