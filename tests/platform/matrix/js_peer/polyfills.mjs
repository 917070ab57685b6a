// What the SDK needs of a newer Node.js than the one these machines ship,
// loaded before it. The crypto store itself stays in memory; the SDK still
// looks for IndexedDB.
import "fake-indexeddb/auto";

if (!Promise.withResolvers) {
    Promise.withResolvers = function withResolvers() {
        let resolve;
        let reject;
        const promise = new Promise((ok, fail) => {
            resolve = ok;
            reject = fail;
        });
        return { promise, resolve, reject };
    };
}

// Stdout carries the answers alone: the SDK's chatter is dropped, its warnings
// and errors go to stderr.
console.log = () => {};
console.info = () => {};
console.debug = () => {};
console.warn = console.error;
