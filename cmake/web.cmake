# The game in the browser: the shared GL renderer and OpenAL backend, the browser's platform
# pieces (platform/web) and the page's glue (app/web), linked with every game and app source into
# blockpark.js + blockpark.wasm + blockpark.data beside the page's own files in build-web/.
