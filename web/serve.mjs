// Serves the web build's page on 127.0.0.1 only, for playing it and for the
// browser test. Usage: node web/serve.mjs [folder] [port]; port 0 picks a
// free one. Prints "Stunt Drive: http://127.0.0.1:PORT/stunt-drive.html".
//
// Only the page's own files are served, and only when they really are in the
// folder: the build folder also holds the build's own files (CMakeCache.txt,
// build.ninja, compile_commands.json, with this machine's paths and flags),
// and a link in it may point anywhere.
import { createReadStream } from "node:fs";
import { realpath, stat } from "node:fs/promises";
import { createServer } from "node:http";
import { join, resolve, sep } from "node:path";

/** The page's files and what they are; nothing else is ever answered. */
const pageFiles = new Map([
  ["stunt-drive.html", "text/html; charset=utf-8"],
  ["stunt-drive.js", "text/javascript; charset=utf-8"],
  ["stunt-drive.wasm", "application/wasm"],
  ["stunt-drive.data", "application/octet-stream"],
]);

const notFound = () => Object.assign(new Error("not found"), { code: "ENOENT" });

/** Starts serving `folder`; resolves to { server, url } once it listens. */
export async function serve(folder, port = 0) {
  const root = await realpath(resolve(folder));
  const server = createServer(async (request, response) => {
    try {
      if (request.method !== "GET" && request.method !== "HEAD") {
        response.writeHead(405, { "Content-Type": "text/plain", Allow: "GET, HEAD" });
        return response.end("method not allowed\n");
      }
      const path = new URL(request.url, "http://127.0.0.1").pathname;
      const name = path === "/" ? "stunt-drive.html" : path.slice(1);
      const type = pageFiles.get(name);
      if (!type) throw notFound();
      // A link is followed, but only to a file inside the folder.
      const file = await realpath(join(root, name));
      if (!file.startsWith(root + sep)) throw notFound();
      const info = await stat(file);
      if (!info.isFile()) throw notFound();
      response.writeHead(200, { "Content-Type": type, "Content-Length": info.size, "Cache-Control": "no-cache" });
      if (request.method === "HEAD") return response.end();
      createReadStream(file).pipe(response);
    } catch (error) {
      const missing = error.code === "ENOENT" || error.code === "ENOTDIR" || error.code === "ELOOP";
      response.writeHead(missing ? 404 : 500, { "Content-Type": "text/plain" });
      response.end(missing ? "not found\n" : "error\n");
    }
  });
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => {
      ok({ server, url: `http://127.0.0.1:${server.address().port}/stunt-drive.html` });
    });
  });
}

/** A port as typed: a whole number 0..65535, else null. */
export function parsePort(text) {
  if (!/^\d{1,5}$/.test(text)) return null;
  const port = Number(text);
  return port <= 65535 ? port : null;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const stop = (text) => {
    console.error(`serve.mjs: ${text}`);
    process.exit(2);
  };
  const folder = process.argv[2] || "build/web";
  const typed = process.argv[3] ?? "8080";
  const port = parsePort(typed);
  if (port === null) stop(`port "${typed}" is not a whole number from 0 to 65535`);
  // A port in use gives way to a free one.
  const { url } = await serve(folder, port)
    .catch((error) => {
      if (error.code !== "EADDRINUSE") throw error;
      console.log(`Port ${port} is in use; picking a free one.`);
      return serve(folder, 0);
    })
    .catch((error) =>
      stop(error.code === "ENOENT" ? `no folder ${folder} to serve (run scripts/build-web first)`
                                   : `cannot serve on port ${port}: ${error.message}`));
  console.log(`Stunt Drive: ${url}`);
  console.log("(serving on this machine only; Ctrl-C stops)");
}
